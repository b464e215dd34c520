// Port to persistent storage: whole named records as text, read at start and written on flush.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace rt {

class StorePort {
public:
    // A full album is about 20 kB; a record above this is no record of the game's and is
    // kept aside unread. A port may cut what it returns to MaxRecordBytes + 1 bytes.
    static constexpr size_t MaxRecordBytes = size_t(4) << 20;

    virtual ~StorePort() = default;
    virtual std::optional<std::string> read(const std::string& name) = 0;  // nullopt when absent or unreadable
    // Writes the whole record so that a crash at any moment leaves either the old or the
    // new text. Returns false when it could not be written.
    virtual bool write(const std::string& name, const std::string& text) = 0;
    // Keeps a record that could not be understood aside under a new name, taking it away
    // from its own; returns that new name, or "" when it could not (it then stays where it was).
    virtual std::string quarantine(const std::string& name) = 0;

    // After read gave nullopt: why a record that is there could not be read ("is not a
    // regular file"), or "" when there simply is none.
    virtual std::string whyUnreadable(const std::string&) { return {}; }
    // Where the record's bytes lie, for messages: a file path, a storage key.
    virtual std::string whereIs(const std::string& name) { return "\"" + name + "\""; }
};

}  // namespace rt

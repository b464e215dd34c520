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
    // Keeps a copy of a record that could not be understood under a new name, leaving the
    // record itself in place until a write replaces it: some readable record is there at
    // every moment. Returns the copy's name, or "" when no copy could be made.
    virtual std::string quarantine(const std::string& name) = 0;
    // Takes this instance's hold on the record, kept for the life of the port: the first
    // running copy of the game on a save holds it; another one may read the record but must
    // never write it. False when another running instance holds it.
    virtual bool claim(const std::string&) { return true; }

    // After read gave nullopt: why a record that is there could not be read ("is not a
    // regular file"), or "" when there simply is none.
    virtual std::string whyUnreadable(const std::string&) { return {}; }
    // After write gave false: the system's reason ("No space left on device"), or "".
    virtual std::string whyNotWritten(const std::string&) { return {}; }
    // Where the record's bytes lie, for messages: a file path, a storage key.
    virtual std::string whereIs(const std::string& name) { return "\"" + name + "\""; }
    // How long what could not be written lives on, said to the player.
    virtual std::string keptUntil() const { return "until the game closes"; }
};

}  // namespace rt

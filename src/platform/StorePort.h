// Port to persistent storage: whole named records as text, read at start and written on flush.
#pragma once
#include <optional>
#include <string>

namespace rt {

class StorePort {
public:
    virtual ~StorePort() = default;
    virtual std::optional<std::string> read(const std::string& name) = 0;  // nullopt when absent or unreadable
    // Writes the whole record so that a crash at any moment leaves either the old or the
    // new text. Returns false when it could not be written.
    virtual bool write(const std::string& name, const std::string& text) = 0;
    // Keeps a record that could not be understood aside under a new name; returns that name.
    virtual std::string quarantine(const std::string& name) = 0;
};

}  // namespace rt

// The persistent store over a folder: one JSON file per record name, "<dir>/<name>.json",
// replaced atomically on every write (temp file in the same folder, fsync, rename, fsync of
// the folder), so a crash or power cut leaves either the old text or the new one.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/StorePort.h"

namespace rt {

class FileStore : public StorePort {
public:
    // Creates the folder when missing and removes temp files left by an interrupted write.
    explicit FileStore(std::filesystem::path dir);

    // nullopt when absent, unreadable, no regular file or a bad name; at most MaxRecordBytes + 1 bytes.
    std::optional<std::string> read(const std::string& name) override;
    bool write(const std::string& name, const std::string& text) override;  // false when the folder cannot be written
    std::string quarantine(const std::string& name) override;               // a copy "<dir>/<name>.broken-<UTC time>.json", or "" when it failed
    std::string whyUnreadable(const std::string& name) override;            // "is not a regular file", ...
    std::string whyNotWritten(const std::string& name) override;            // the system's reason for the last failed write
    std::string whereIs(const std::string& name) override;                  // the file's path

    const std::filesystem::path& dir() const { return m_dir; }
    std::filesystem::path pathOf(const std::string& name) const;            // "<dir>/<name>.json"
    static bool isSafeName(const std::string& name);                        // one plain file name: no separators, no "..", no control bytes

private:
    std::filesystem::path m_dir;
    unsigned m_writeCount = 0;
    std::string m_unreadable;   // why the last read found a record it could not read
    std::string m_notWritten;   // why the last write failed
};

}  // namespace rt

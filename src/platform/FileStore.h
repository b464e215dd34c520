// The persistent store over a folder: one JSON file per record name, "<dir>/<name>.json",
// replaced atomically on every write (temp file in the same folder, fsync, rename, fsync of
// the folder), so a crash or power cut leaves either the old text or the new one. A record
// is claimed through an advisory lock on "<dir>/<name>.lock", which the system releases
// when the process ends, however it ends.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/StorePort.h"

namespace rt {

class FileStore : public StorePort {
public:
    explicit FileStore(std::filesystem::path dir);   // creates the folder when missing
    ~FileStore() override;                             // lets go of every claim
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // nullopt when absent, unreadable, no regular file or a bad name; at most MaxRecordBytes + 1 bytes.
    std::optional<std::string> read(const std::string& name) override;
    bool write(const std::string& name, const std::string& text) override;  // false when the folder cannot be written
    std::string quarantine(const std::string& name) override;               // a copy "<dir>/<name>.broken-<UTC time>.json", or "" when it failed
    std::string whyUnreadable(const std::string& name) override;            // "is not a regular file", ...
    std::string whyNotWritten(const std::string& name) override;            // the system's reason for the last failed write
    std::string whereIs(const std::string& name) override;                  // the file's path
    // Locks "<dir>/<name>.lock" (held until this store goes or the process ends); once held,
    // the temp files an interrupted write left are removed: only the holder ever writes.
    // True, without a lock, where the folder offers no locking (nothing to guard against then
    // but what was always there).
    bool claim(const std::string& name) override;

    const std::filesystem::path& dir() const { return m_dir; }
    std::filesystem::path pathOf(const std::string& name) const;            // "<dir>/<name>.json"
    static bool isSafeName(const std::string& name);                        // one plain file name: no separators, no "..", no control bytes

private:
    std::filesystem::path m_dir;
    unsigned m_writeCount = 0;
    std::string m_unreadable;   // why the last read found a record it could not read
    std::string m_notWritten;   // why the last write failed
    std::map<std::string, int> m_claims;   // record name -> descriptor of its held lock file
};

}  // namespace rt

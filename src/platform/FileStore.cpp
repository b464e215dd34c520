// Files of the folder store. Writes go to a hidden temp file beside the target and are
// renamed over it only once they are on disk; readers never see a half-written record. A
// damaged record is kept aside under a second name before anything replaces it.
#include "platform/FileStore.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempMarker = ".json.tmp-";

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on a folder; the record
// is already complete on disk then, so that refusal is no failure of the write.
void syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Copies the bytes of from to a temp file beside it, on disk before it is named.
bool copyToTemp(const fs::path& from, const fs::path& temp) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) return false;
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = writeAll(out, std::string(buffer, static_cast<size_t>(n)));
    }
    ::close(in);
    if (out >= 0) {
        ok = ::fsync(out) == 0 && ok;
        ok = ::close(out) == 0 && ok;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Gives the bytes of from a second name that did not exist yet, and leaves from in place:
// a hard link where the file system has them (the record is only ever replaced by a
// rename, so the kept name goes on holding these bytes), else a copy.
bool keepUnderNewName(const fs::path& from, const fs::path& to, const fs::path& temp) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    std::error_code ec;
    if (fs::exists(to, ec) || ec || !copyToTemp(from, temp)) return false;
    const bool named = ::link(temp.c_str(), to.c_str()) == 0 || (!fs::exists(to, ec) && ::rename(temp.c_str(), to.c_str()) == 0);
    ::unlink(temp.c_str());
    return named;
}

}  // namespace

FileStore::FileStore(fs::path dir) : m_dir(std::move(dir)) {
    std::error_code ec;
    fs::create_directories(m_dir, ec);
}

FileStore::~FileStore() {
    for (const auto& [name, fd] : m_claims)
        if (fd >= 0) ::close(fd);
}

// A lock on the open file (flock), not on the process (fcntl): two stores in one process
// exclude each other too, and a child started later does not inherit it (close-on-exec).
bool FileStore::claim(const std::string& name) {
    if (!isSafeName(name)) return false;
    if (auto it = m_claims.find(name); it != m_claims.end()) return true;
    std::error_code ec;
    fs::create_directories(m_dir, ec);
    const fs::path lock = m_dir / (name + ".lock");
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_claims[name] = -1;  // no lock file here (a read-only folder): writes will tell
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        if (heldElsewhere) return false;
        m_claims[name] = -1;  // a file system without locks
        return true;
    }
    m_claims[name] = fd;
    // A write cut off by a crash leaves its temp file; the record itself is intact. Only
    // the holder writes, so every temp file of this record is a leftover now.
    const std::string prefix = "." + name + kTempMarker;
    for (fs::directory_iterator it(m_dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
    return true;
}

bool FileStore::isSafeName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

fs::path FileStore::pathOf(const std::string& name) const { return m_dir / (name + ".json"); }

std::optional<std::string> FileStore::read(const std::string& name) {
    m_unreadable.clear();
    if (!isSafeName(name)) return std::nullopt;
    RegularFile::Result r = RegularFile::read(pathOf(name).string(), MaxRecordBytes, true);
    if (r.status == RegularFile::Status::Read || r.status == RegularFile::Status::TooLarge) return std::move(r.bytes);
    if (r.status != RegularFile::Status::Missing) m_unreadable = RegularFile::describe(r, MaxRecordBytes);
    return std::nullopt;
}

std::string FileStore::whyUnreadable(const std::string&) { return m_unreadable; }

std::string FileStore::whereIs(const std::string& name) { return pathOf(name).string(); }

std::string FileStore::whyNotWritten(const std::string&) { return m_notWritten; }

bool FileStore::write(const std::string& name, const std::string& text) {
    m_notWritten.clear();
    if (!isSafeName(name)) {
        m_notWritten = "not a plain file name";
        return false;
    }
    std::error_code ec;
    fs::create_directories(m_dir, ec);  // the folder may have been removed while the game ran

    const fs::path target = pathOf(name);
    const fs::path temp = m_dir / ("." + name + kTempMarker + std::to_string(::getpid()) + "-" +
                                   std::to_string(++m_writeCount));
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_notWritten = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) m_notWritten = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        m_notWritten = std::strerror(errno);
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        m_notWritten = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(m_dir);
    return true;
}

std::string FileStore::quarantine(const std::string& name) {
    if (!isSafeName(name)) return {};
    const fs::path file = pathOf(name);
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    const std::string stem = name + ".broken-" + utcStamp();
    const fs::path temp = m_dir / ("." + name + kTempMarker + std::to_string(::getpid()) + "-" +
                                   std::to_string(++m_writeCount));
    for (int n = 0; n < 1000; ++n) {
        const fs::path kept = m_dir / (stem + (n == 0 ? "" : "-" + std::to_string(n)) + ".json");
        if (keepUnderNewName(file, kept, temp)) {
            syncFolder(m_dir);
            return kept.string();
        }
        if (fs::exists(kept, ec)) continue;  // that name is taken: try the next one
        return {};
    }
    return {};
}

}  // namespace rt

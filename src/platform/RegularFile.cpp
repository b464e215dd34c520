// Opened without blocking and checked by the open descriptor, so that what is checked is
// what is read, even if the path is swapped between the two.
#include "platform/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

RegularFile::Result RegularFile::read(const std::string& path, size_t maxBytes, bool keepOversizedStart) {
    Result r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable;
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        r.status = Status::Unreadable;
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        r.status = Status::NotRegular;
        return r;
    }
    r.size = static_cast<unsigned long long>(st.st_size);
    if (r.size > maxBytes && !keepOversizedStart) {
        ::close(fd);
        r.status = Status::TooLarge;
        return r;
    }
    r.bytes.resize(r.size > maxBytes ? maxBytes + 1 : size_t(r.size));
    size_t got = 0;
    // Read to the end even if the file grew, up to one byte past the limit to see it did.
    for (;;) {
        if (got == r.bytes.size()) {
            if (r.bytes.size() > maxBytes) break;
            r.bytes.resize(r.bytes.size() + 4096 > maxBytes + 1 ? maxBytes + 1 : r.bytes.size() + 4096);
        }
        const ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            r.bytes.clear();
            r.status = Status::Unreadable;
            return r;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    r.bytes.resize(got);
    r.status = got > maxBytes ? Status::TooLarge : Status::Read;
    if (r.status == Status::Read) r.size = got;
    if (r.status == Status::TooLarge && !keepOversizedStart) r.bytes.clear();
    return r;
}

std::string RegularFile::describe(const Result& result, size_t maxBytes) {
    switch (result.status) {
    case Status::Read: return "was read";
    case Status::Missing: return "does not exist";
    case Status::NotRegular: return "is not a regular file (a folder, a pipe or a device)";
    case Status::TooLarge: {
        const size_t kb = maxBytes / 1024;
        return "is larger than " + (kb >= 1024 ? std::to_string(kb / 1024) + " MB" : std::to_string(kb) + " kB");
    }
    case Status::Unreadable: break;
    }
    return "cannot be read";
}

}  // namespace rt

// Reading a file that came from outside (a pack, a settings file, a save record): only a
// regular file is read, never a FIFO, a device or a folder (which would block or never
// end), and never more than a stated size, so one bad path costs one clear line at once.
#pragma once
#include <cstddef>
#include <string>

namespace rt {

class RegularFile {
public:
    enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };

    struct Result {
        Status status = Status::Missing;
        std::string bytes;            // the whole file when Read; its first maxBytes + 1 when TooLarge and asked

        unsigned long long size = 0;  // its size when Read or TooLarge
    };

    static Result read(const std::string& path, size_t maxBytes, bool keepOversizedStart = false);
    // "is not a regular file", "is larger than 4 MB", ...: the end of a message about the file.
    static std::string describe(const Result& result, size_t maxBytes);
};

}  // namespace rt

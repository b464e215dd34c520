// Holds the process's stderr shut for a scope: the sound library's back ends write their
// own lines there when there is no sound card (eight of them for one missing device), and
// the game says the same thing in one line of its own afterwards.
#pragma once
#include <fcntl.h>
#include <unistd.h>

namespace rt {

class QuietStderr {
public:
    QuietStderr() {
        m_saved = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (m_saved < 0) return;
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

}  // namespace rt

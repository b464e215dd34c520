// Holding stderr in a file in memory, and sorting the game's lines from the back ends'.
#include "platform/desktop/QuietStderr.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "runtime/Report.h"

namespace rt {

QuietStderr::QuietStderr() {
    m_saved = ::dup(STDERR_FILENO);
    if (m_saved < 0) return;
    m_held = ::memfd_create("nestmum2-held-stderr", MFD_CLOEXEC);
    // Without a file in memory the lines are thrown away, the game's with them, as they were
    // before the game ran beside the opening.
    int to = m_held >= 0 ? m_held : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (to >= 0) ::dup2(to, STDERR_FILENO);
    if (m_held < 0 && to >= 0) ::close(to);
}

QuietStderr::~QuietStderr() {
    if (m_saved < 0) return;
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    if (m_held < 0) return;
    passOnOwnLines();
    ::close(m_held);
}

// The report channel writes each of its lines whole, in one write, with its prefix: those
// are the game's. Anything else came from the back ends.
void QuietStderr::passOnOwnLines() {
    std::string text;
    char buf[4096];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(m_held, buf, sizeof buf, at);
        if (n <= 0) break;
        text.append(buf, size_t(n));
        at += n;
    }
    const size_t prefix = std::strlen(ReportPrefix);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, prefix, ReportPrefix) == 0) reportToStderr(text.substr(at + prefix, end - at - prefix));
        at = end + 1;
    }
}

}  // namespace rt

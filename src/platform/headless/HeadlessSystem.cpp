// Links are recorded, never opened; the same address check as the real back ends applies.
#include "platform/headless/HeadlessSystem.h"

#include <cstdio>

namespace rt {

namespace {
bool isWebAddress(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    return (starts("http://") || starts("https://")) && url.find_first_of(" \t\r\n\"'") == std::string::npos;
}
}  // namespace

void HeadlessSystem::openLink(const std::string& url) {
    if (!isWebAddress(url)) {
        std::fprintf(stderr, "nestmum2: refused to open '%s': only http and https addresses are opened\n", url.c_str());
        m_refused.push_back(url);
        return;
    }
    m_links.push_back(url);
}

}  // namespace rt

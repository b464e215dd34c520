// Links are recorded, never opened; the same address check as the real back ends applies.
#include "platform/headless/HeadlessSystem.h"

#include "platform/LinkPolicy.h"

namespace rt {

void HeadlessSystem::openLink(const std::string& url) {
    if (!LinkPolicy::admit(url)) {  // says why on stderr
        m_refused.push_back(url);
        return;
    }
    m_links.push_back(url);
}

}  // namespace rt

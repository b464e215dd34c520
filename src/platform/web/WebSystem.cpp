// Links, exit and the page's address for the web build.
#include "platform/web/WebSystem.h"

#include <cstdio>
#include <cstdlib>

#include <emscripten.h>

#include "platform/LinkPolicy.h"
#include "platform/web/WebPackStream.h"

// noopener: the opened page gets no handle on the game's window.
EM_JS(void, nest_system_open, (const char* url), {
    try { window.open(UTF8ToString(url), '_blank', 'noopener'); } catch (e) {}
});

EM_JS(char*, nest_system_href, (), {
    var text = String(window.location.href);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, nest_system_keep_storage, (), {
    if (Module['nest'].keepStorage) Module['nest'].keepStorage();
});

EM_JS(int, nest_system_pointer_coarse, (), {
    try { return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; } catch (e) { return 0; }
});

namespace web {

bool WebSystem::isWebAddress(const std::string& url) { return rt::LinkPolicy::allows(url); }

void WebSystem::openLink(const std::string& url) {
    if (!rt::LinkPolicy::admit(url)) return;  // says why on stderr
    m_links.push_back(url);
    nest_system_open(url.c_str());
}

uint64_t WebSystem::loadedBytes() const { return m_packs.loadedBytes(); }
uint64_t WebSystem::totalBytes() const { return m_packs.totalBytes(); }

bool WebSystem::primaryPointerCoarse() const { return nest_system_pointer_coarse() != 0; }

void WebSystem::keepSavedData() {
    if (m_keepAsked) return;
    m_keepAsked = true;
    nest_system_keep_storage();
}

std::string WebSystem::loaderUrl() const {
    char* href = nest_system_href();
    std::string s = href ? href : "";
    std::free(href);
    return s;
}

}  // namespace web

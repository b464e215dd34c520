// Links, exit and the page's address for the web build.
#include "platform/web/WebSystem.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <emscripten.h>

#include "platform/LinkPolicy.h"
#include "platform/PicturesFolder.h"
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

// The share sheet when the browser can share this file (phones, mostly); else a download
// through a link to the picture's blob. A share the browser turns down for any reason but
// the player's own cancel falls back to the download. 1 share, 2 download, 0 neither.
EM_JS(int, nest_system_offer_picture, (const char* name, const uint8_t* data, int size), {
    try {
        var fileName = UTF8ToString(name);
        var blob = new Blob([HEAPU8.slice(data, data + size)], { type: 'image/png' });
        var download = function () {
            var url = URL.createObjectURL(blob);
            var a = document.createElement('a');
            a.href = url;
            a.download = fileName;
            a.style.display = 'none';
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
        };
        var file = null;
        try { file = new File([blob], fileName, { type: 'image/png' }); } catch (e) {}
        var files = file ? { files: [file] } : null;
        if (files && navigator.canShare && navigator.share && navigator.canShare(files)) {
            navigator.share(files).catch(function (e) {
                if (!e || e.name !== 'AbortError') download();
            });
            return 1;
        }
        download();
        return 2;
    } catch (e) {
        return 0;
    }
});

namespace web {

bool WebSystem::isWebAddress(const std::string& url) { return rt::LinkPolicy::allows(url); }

void WebSystem::openLink(const std::string& url) {
    if (!rt::LinkPolicy::admit(url)) return;  // says why through the report sink
    m_links.push_back(url);
    nest_system_open(url.c_str());
}

uint64_t WebSystem::loadedBytes() const { return m_packs.loadedBytes(); }
uint64_t WebSystem::totalBytes() const { return m_packs.totalBytes(); }

rt::PictureSaved WebSystem::savePicture(const std::string& name, const std::vector<uint8_t>& png) {
    const std::string file = rt::PicturesFolder::stampedName(name, std::time(nullptr)) + ".png";
    switch (nest_system_offer_picture(file.c_str(), png.data(), int(png.size()))) {
    case 1: return {rt::PictureSaved::Via::Share, file, ""};
    case 2: return {rt::PictureSaved::Via::Download, file, ""};
    default: return {rt::PictureSaved::Via::Failed, "", "the browser did not take the picture"};
    }
}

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

// Reads the page's pack fetches (see web/index.html, which starts them) from the program.
#include "platform/web/WebPackStream.h"
#include "platform/web/OwnedText.h"

#include <cstdlib>

#include <emscripten.h>

EM_JS(int, nest_packs_count, (), { return Module['nest'].packs.length; });

EM_JS(int, nest_pack_flag, (int i, int which), {
    var p = Module['nest'].packs[i];
    return which === 0 ? (p.boot ? 1 : 0) : (p.done ? 1 : 0);
});

EM_JS(double, nest_pack_bytes, (int i, int which), {
    var p = Module['nest'].packs[i];
    return which === 0 ? p.received : p.bytes;
});

EM_JS(char*, nest_pack_text, (int i, int which), {
    var page = Module['nest'];
    var text = which === 0 ? page.packs[i].url : (page.packs.map(function(p) { return p.error; }).filter(Boolean)[0] || "");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, nest_pack_copy, (int i, uint8_t* out), {
    var p = Module['nest'].packs[i];
    var at = out;
    for (var k = 0; k < p.chunks.length; ++k) {
        HEAPU8.set(p.chunks[k], at);
        at += p.chunks[k].length;
    }
    p.chunks = [];
});

namespace web {

WebPackStream::WebPackStream() : m_installed(size_t(nest_packs_count()), false) {}

std::string WebPackStream::url(int i) const { return ownedText(nest_pack_text(i, 0)); }
bool WebPackStream::isBoot(int i) const { return nest_pack_flag(i, 0) != 0; }
bool WebPackStream::isComplete(int i) const { return nest_pack_flag(i, 1) != 0; }
std::string WebPackStream::failure() const { return ownedText(nest_pack_text(0, 1)); }

bool WebPackStream::bootComplete() const {
    for (int i = 0; i < count(); ++i)
        if (isBoot(i) && !isComplete(i)) return false;
    return true;
}

std::vector<uint8_t> WebPackStream::take(int i) {
    std::vector<uint8_t> bytes(size_t(nest_pack_bytes(i, 0)));
    nest_pack_copy(i, bytes.data());
    return bytes;
}

void WebPackStream::markInstalled(int i) { m_installed[size_t(i)] = true; }

bool WebPackStream::allInstalled() const {
    for (bool b : m_installed)
        if (!b) return false;
    return true;
}

uint64_t WebPackStream::loadedBytes() const {
    uint64_t sum = 0;
    for (int i = 0; i < count(); ++i) {
        auto got = uint64_t(nest_pack_bytes(i, 0)), size = uint64_t(nest_pack_bytes(i, 1));
        if (!m_installed[size_t(i)] && size > 0 && got >= size) got = size - 1;
        sum += got;
    }
    return sum;
}

uint64_t WebPackStream::totalBytes() const {
    uint64_t sum = 0;
    for (int i = 0; i < count(); ++i) sum += uint64_t(nest_pack_bytes(i, 1));
    return sum;
}

}  // namespace web

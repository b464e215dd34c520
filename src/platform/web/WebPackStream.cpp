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

// Allocated with _malloc for ownedText to free. For the error text the index is ignored: the first
// non-empty error among the packs is returned, or an empty text.
EM_JS(char*, nest_pack_text, (int i, int which), {
    var page = Module['nest'];
    var text = which === 0 ? page.packs[i].url : (page.packs.map(function(p) { return p.error; }).filter(Boolean)[0] || "");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Lays the chunks end to end from OUT, which must have room for their whole length, then drops
// them. The received count is left alone, so loadedBytes still counts the pack after it was taken.
EM_JS(void, nest_pack_copy, (int i, uint8_t* out), {
    var p = Module['nest'].packs[i];
    var at = out;
    for (var k = 0; k < p.chunks.length; ++k) {
        HEAPU8.set(p.chunks[k], at);
        at += p.chunks[k].length;
    }
    p.chunks = [];
});

// The decoded pixels' size, or 0 when the page has none.
EM_JS(int, nest_pack_decoded_size, (int i, int which), {
    var d = Module['nest'].packs[i].decoded;
    return d ? (which === 0 ? d.width : d.height) : 0;
});

// Into OUT as 0xAARRGGBB words in memory order (bytes B, G, R, A), from the browser's layout.
EM_JS(void, nest_pack_decoded_copy, (int i, uint8_t* out), {
    var p = Module['nest'].packs[i];
    var d = p.decoded;
    p.decoded = null;
    var row = d.width * 4;
    for (var y = 0; y < d.height; ++y) {
        // Source rows are stride bytes apart and may carry padding, while the output rows are
        // packed: a width of 100 copies 400 bytes per row whatever the stride.
        var src = d.pixels.subarray(d.offset + y * d.stride, d.offset + y * d.stride + row);
        var dst = out + y * row;
        HEAPU8.set(src, dst);
        // Layout 1 already has the wanted byte order. Layouts from 3 up have red and blue swapped,
        // and layouts 2 and 4 get their fourth byte set to opaque.
        if (d.layout === 1) continue;
        for (var x = 0; x < row; x += 4) {
            if (d.layout >= 3) {
                var r = HEAPU8[dst + x];
                HEAPU8[dst + x] = HEAPU8[dst + x + 2];
                HEAPU8[dst + x + 2] = r;
            }
            if (d.layout === 2 || d.layout === 4) HEAPU8[dst + x + 3] = 255;
        }
    }
});

namespace web {

// The flags are sized first because count() reads their number, and the loop that fetches the
// addresses runs on it.
WebPackStream::WebPackStream() : m_installed(size_t(nest_packs_count()), false) {
    for (int i = 0; i < count(); ++i) m_urls.push_back(ownedText(nest_pack_text(i, 0)));
}

int WebPackStream::indexOf(const std::string& url) const {
    for (size_t i = 0; i < m_urls.size(); ++i)
        if (m_urls[i] == url) return int(i);
    return -1;
}
bool WebPackStream::isBoot(int i) const { return nest_pack_flag(i, 0) != 0; }
bool WebPackStream::isComplete(int i) const { return nest_pack_flag(i, 1) != 0; }
std::string WebPackStream::failure() const { return ownedText(nest_pack_text(0, 1)); }

bool WebPackStream::bootComplete() const {
    for (int i = 0; i < count(); ++i)
        if (isBoot(i) && !isComplete(i)) return false;
    return true;
}

// The vector is sized by the bytes received, so this belongs after isComplete. A second call would
// return the same size filled with zeros, as the chunks are gone.
std::vector<uint8_t> WebPackStream::take(int i) {
    std::vector<uint8_t> bytes(size_t(nest_pack_bytes(i, 0)));
    nest_pack_copy(i, bytes.data());
    return bytes;
}

// The copy clears the page's decoded entry, so a second call reads a size of 0 and returns false
// with OUT untouched.
bool WebPackStream::takeDecoded(int i, rt::Image& out) {
    const int w = nest_pack_decoded_size(i, 0), h = nest_pack_decoded_size(i, 1);
    if (w <= 0 || h <= 0) return false;
    out = rt::Image(w, h);
    nest_pack_decoded_copy(i, reinterpret_cast<uint8_t*>(out.pixels.data()));
    return true;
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
        // A fully received pack of 1000 bytes counts as 999 until markInstalled is called for it.
        // The check on size keeps an empty pack from wrapping below zero.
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

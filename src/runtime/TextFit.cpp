// Measuring a line as the compositor lays it out, and cutting it to its box.
#include "runtime/TextFit.h"

#include <algorithm>
#include <vector>

#include "runtime/Font.h"
#include "runtime/Stage.h"

namespace rt {

namespace {

// UTF-8 steps as the compositor takes them: a broken sequence is one character.
size_t nextCharEnd(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    for (int k = 0; k < extra && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k) ++i;
    return i;
}

uint32_t codePointOf(const std::string& s, size_t from, size_t to) {
    const unsigned char c = static_cast<unsigned char>(s[from]);
    if (c < 0x80) return c;
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (!extra || to - from != size_t(extra) + 1) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (size_t k = from + 1; k < to; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

// Where each character of `s` ends.
std::vector<size_t> charEnds(const std::string& s) {
    std::vector<size_t> ends;
    for (size_t i = 0; i < s.size();) ends.push_back(i = nextCharEnd(s, i));
    return ends;
}

}  // namespace

double TextFit::width(const TextStyle& style, const std::string& text) {
    Stage* stage = Stage::current();
    std::shared_ptr<const Font> font = stage ? stage->library().font(style.font) : nullptr;
    const FontStrike* strike = font ? font->strikeFor(style.size) : nullptr;
    if (!strike || strike->size <= 0) return 0;
    const double k = style.size / strike->size;
    double pen = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t end = nextCharEnd(text, i);
        uint32_t cp = codePointOf(text, i, end);
        i = end;
        if (cp == '\n' || cp == '\r' || cp == '\t') cp = ' ';
        const Glyph* g = strike->glyph(cp);
        if (!g) g = strike->glyph('?');
        if (!g) continue;
        if (prev) pen += strike->kern(prev, cp) * k;
        pen += g->advance * k;
        prev = cp;
    }
    return pen;
}

std::string TextFit::fitted(const TextStyle& style, const std::string& fixed, const std::string& value, Cut cut) {
    const std::string whole = fixed + value;
    if (width(style, whole) <= style.width) return whole;
    // No box holds more characters than this on one line: longer values start their search there.
    constexpr size_t MaxChars = 160;
    const std::vector<size_t> ends = charEnds(value);
    const size_t n = ends.size();
    if (n == 0) return whole;
    // The longest cut that fits, the fewest characters dropped first.
    for (size_t kept = std::min(n - 1, MaxChars); kept >= 1; --kept) {
        const std::string line = cut == Cut::End ? fixed + value.substr(0, ends[kept - 1]) + "..."
                                                 : fixed + "..." + value.substr(ends[n - kept - 1]);
        if (width(style, line) <= style.width) return line;
    }
    return fixed + "...";
}

}  // namespace rt

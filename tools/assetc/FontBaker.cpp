// Glyph rasterisation with stb_truetype.
#include "FontBaker.h"

#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

namespace assetc {

// Rasterises at size * scale pixels, then divides each metric by scale to return to stage units:
// size 12 at scale 2 is drawn 24 pixels high, and an advance of 15 pixels is stored as 7.5. Glyphs
// and kerning are appended, so out should arrive with both lists empty.
bool bakeStrike(const std::vector<unsigned char>& ttf, double size, int scale, BakedStrike& out, std::string& error) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "the font file cannot be read";
        return false;
    }
    float px = stbtt_ScaleForPixelHeight(&info, float(size * scale));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    out.size = size;
    out.ascent = asc * px / scale;
    out.descent = desc * px / scale;
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t cp : cps) {
        int g = stbtt_FindGlyphIndex(&info, int(cp));
        // Index 0 means the font has no such character; it gets no entry rather than a placeholder
        // box.
        if (!g) continue;
        BakedGlyph bg;
        bg.codePoint = cp;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, g, &adv, &lsb);
        bg.advance = adv * px / scale;
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&info, g, px, px, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        // A glyph without ink, such as a space, keeps its advance but has an empty image and zero
        // offsets.
        if (w > 0 && h > 0) {
            std::vector<unsigned char> cov(size_t(w) * size_t(h));
            stbtt_MakeGlyphBitmap(&info, cov.data(), w, h, w, px, px, g);
            bg.image = rt::Image(w + 2, h + 2, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (unsigned char a = cov[size_t(y) * size_t(w) + size_t(x)])
                        bg.image.pixels[size_t(y + 1) * size_t(w + 2) + size_t(x + 1)] = uint32_t(a) << 24 | 0xFFFFFF;
            // The extra -1 allows for the margin: a box starting at x0 = 3 with scale 2 gives an
            // offset of 1. Y runs downwards, so ink above the baseline has a negative offsetY.
            bg.offsetX = double(x0 - 1) / scale;
            bg.offsetY = double(y0 - 1) / scale;
        }
        out.glyphs.push_back(std::move(bg));
    }
    for (uint32_t a : cps)
        for (uint32_t b : cps) {
            // Kerning covers ASCII pairs only; Latin-1 characters are baked without it.
            if (a > 127 || b > 127) continue;
            int k = stbtt_GetCodepointKernAdvance(&info, int(a), int(b));
            if (k) out.kerning.push_back({double(a), double(b), k * px / scale});
        }
    return true;
}

}  // namespace assetc

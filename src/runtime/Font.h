// A bitmap font baked into the asset pack: for each baked pixel size (a strike), glyph
// pieces on atlas pages with their metrics. Text is drawn from the strike nearest the size
// asked for, so text at a baked size is pixel-exact at 1:1.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "values/Image.h"

namespace rt {

struct Glyph {
    std::shared_ptr<const Image> page;              // atlas page; null for glyphs without pixels (space)
    int srcX = 0, srcY = 0, width = 0, height = 0;  // on the page, in page pixels
    double offsetX = 0, offsetY = 0;                // piece top-left from the pen on the baseline, stage units
    double advance = 0;                             // stage units
};

struct FontStrike {
    double size = 0;                                // pixel height, stage units
    double ascent = 0, descent = 0;                 // stage units; descent is negative
    double pixelScale = 1;                          // page pixels per stage unit (the atlas scale)
    std::map<uint32_t, Glyph> glyphs;               // by code point
    std::map<uint64_t, double> kerning;             // (first << 32 | second) -> advance adjustment

    const Glyph* glyph(uint32_t codePoint) const {
        auto it = glyphs.find(codePoint);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    double kern(uint32_t first, uint32_t second) const {
        auto it = kerning.find(uint64_t(first) << 32 | second);
        return it == kerning.end() ? 0.0 : it->second;
    }
};

class Font {
public:
    std::string name;
    std::vector<FontStrike> strikes;                // ascending size

    // The strike baked at exactly `size`, else the smallest larger one, else the largest.
    const FontStrike* strikeFor(double size) const {
        for (const FontStrike& s : strikes)
            if (s.size >= size - 1e-9) return &s;
        return strikes.empty() ? nullptr : &strikes.back();
    }
};

}  // namespace rt

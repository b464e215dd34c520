// Bakes a TrueType font at the pixel sizes the game uses into glyph images (white with
// coverage as alpha) with their metrics, for the pack's font pages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "values/Image.h"

namespace assetc {

struct BakedGlyph {
    uint32_t codePoint = 0;
    rt::Image image;                  // one transparent pixel of margin on every side
    double offsetX = 0, offsetY = 0;  // image top-left from the pen on the baseline, stage units
    double advance = 0;               // stage units
};

struct BakedStrike {
    double size = 0;                  // pixel height in stage units
    double ascent = 0, descent = 0;   // stage units; descent is negative
    std::vector<BakedGlyph> glyphs;
    std::vector<std::vector<double>> kerning;  // [first, second, adjust] in stage units
};

// Bakes printable ASCII and Latin-1 at `size` stage pixels, rendered at size * scale.
bool bakeStrike(const std::vector<unsigned char>& ttf, double size, int scale, BakedStrike& out, std::string& error);

}  // namespace assetc

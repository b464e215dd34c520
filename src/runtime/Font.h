// A bitmap font baked into the asset pack: glyph pieces on an atlas page with advances.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "runtime/Image.h"

namespace rt {

struct Glyph {
    int srcX = 0, srcY = 0, width = 0, height = 0;  // on the page
    double offsetX = 0, offsetY = 0;                // from the pen position on the baseline
    double advance = 0;
};

class Font {
public:
    std::string name;
    double pixelSize = 32;                          // size the glyphs were baked at
    double ascent = 0, descent = 0;
    std::shared_ptr<const Image> page;
    std::map<uint32_t, Glyph> glyphs;               // by code point

    const Glyph* glyph(uint32_t codePoint) const {
        auto it = glyphs.find(codePoint);
        return it == glyphs.end() ? nullptr : &it->second;
    }
};

}  // namespace rt

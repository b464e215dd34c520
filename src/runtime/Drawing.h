// A drawing: one rasterised piece of art as the library places it, a rectangle of an atlas
// page with its position relative to the origin of the clip that shows it.
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/AtlasPages.h"
#include "values/Geometry.h"
#include "values/Image.h"

namespace rt {

struct Drawing {
    std::string name;
    std::shared_ptr<const Image> page;  // atlas page holding the pixels, premultiplied colour
    int srcX = 0, srcY = 0;             // top-left of the piece on the page, in page pixels
    int srcWidth = 0, srcHeight = 0;    // size of the piece on the page, in page pixels
    Rect placement;                     // where the piece lies in the clip's own coordinates (stage units)
    double artScale = 1;                // the stage scale the art was rasterised for (beyond the atlas scale)
    // The same art rasterised again for the fixed scales it is always shown at, so that it
    // is drawn texel to pixel there (each with its artScale); bounds stay the placement above.
    std::vector<Drawing> prescaled;

    // The raster made for art always shown at `scale`, or nullptr.
    const Drawing* prescaledFor(double scale) const {
        for (const Drawing& d : prescaled)
            if (std::abs(d.artScale - scale) < 1e-6 * scale) return &d;
        return nullptr;
    }

    // Scale from stage units to page pixels (1 or 2 with the atlas scale of the build).
    double pixelScale() const { return placement.width > 0 ? srcWidth / placement.width : 1.0; }
    // Straight RGBA of the piece at a point of the clip's own coordinates (nearest pixel,
    // unfiltered); 0 outside.
    uint32_t sample(Point local) const {
        if (!page || !placement.contains(local) || !AtlasPages::use(*page) || page->pixels.empty()) return 0;
        double s = pixelScale();
        int px = srcX + int((local.x - placement.x) * s);
        int py = srcY + int((local.y - placement.y) * s);
        if (px >= srcX + srcWidth || py >= srcY + srcHeight) return 0;
        uint32_t p = page->pixel(px, py), a = p >> 24;
        if (a == 0 || a == 255) return a ? p : 0;
        auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        return a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
    }
};

}  // namespace rt

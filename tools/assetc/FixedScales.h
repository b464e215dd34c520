// Finds the art that is always shown at one fixed scale other than 1, so that it can be
// rasterised at that scale and drawn texel to pixel: every drawing inside a symbol the library
// always shows at one scale (the mother at 0.8 in her home), and every drawing always shown at
// one scale wherever it is drawn. Scales are reckoned as the runtime reckons a clip's art scale (from the
// top-level symbols at 1, through children whose keyframes keep one even scale and no turn).
// Knows nothing of pixels.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/SymbolDef.h"

namespace assetc {

struct FixedScales {
    std::map<std::string, std::set<double>> art;                     // drawing -> scales to rasterise it at besides 1
    // Top-level symbols (those no other symbol places) reaching each raster: keyed by the
    // drawing's name for its own raster and by key(name, scale) for one made for a scale.
    std::map<std::string, std::set<std::string>> users;

    static std::string key(const std::string& drawing, double scale);  // "name@scale", its name in the pack
    static double norm(double scale);                                  // to nine places, as the keys are made
};

FixedScales findFixedScales(const std::vector<rt::SymbolDef>& symbols);

}  // namespace assetc

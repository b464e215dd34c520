// Writes the asset pack: library.pack (the compiled library, see runtime/LibraryFile.h) and
// its atlas pages (library-N.png, as encoded in pageFiles) into one folder, replacing an
// earlier pack only once all is written.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "AtlasBuilder.h"
#include "FontBaker.h"
#include "Rasteriser.h"
#include "runtime/SymbolDef.h"

namespace assetc {

struct PackContents {
    int atlasScale = 1;
    std::vector<rt::SymbolDef> symbols;
    std::map<std::string, Raster> drawings;                  // by name, or FixedScales::key for art made for a scale
    std::map<std::string, Piece> drawingPieces;              // by name
    std::vector<std::pair<std::string, BakedStrike>> strikes;  // font name, strike
    std::vector<std::vector<Piece>> glyphPieces;             // per strike, per glyph
    std::vector<rt::Image> pages;
    std::vector<std::vector<uint8_t>> pageFiles;             // the PNG file of each page
};

bool writePack(const std::string& outDir, const PackContents& pack, std::string& error);

}  // namespace assetc

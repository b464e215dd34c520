// The compiled library's file, library.pack: what the asset compiler writes and the game
// reads, as bytes with no text to parse. Knows the layout and the bounds of every value;
// AssetPack turns the contents into a Library (pages, drawings, fonts and symbols).
//
// Layout: "NLIB", the format version, the atlas scale, then four lists, each a count and
// its entries: pages, drawings, font strikes (with glyphs and kerning), symbols (with
// labels, frame actions and children with their keyframes). Values are written by
// ByteWriter: whole numbers in as few bytes as they need, numbers exactly, texts with their
// length. Nothing may follow the last symbol.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/SymbolDef.h"
#include "values/Geometry.h"

namespace rt {

struct LibraryFile {
    static constexpr char Magic[4] = {'N', 'L', 'I', 'B'};
    static constexpr int Version = 2;                      // 1 was the text form

    // Bounds of what a pack may say: generous beside the real pack, small enough that every
    // value converts exactly and no later sum overflows.
    static constexpr int MaxFrame = 100000;
    static constexpr int MaxPixel = 65536;
    static constexpr double MaxCoordinate = 1e6;

    struct Page {
        std::string file;                                  // a plain file name beside the pack
        int width = 0, height = 0;                         // in pixels; 0 when not named
    };
    struct DrawingEntry {
        std::string name;
        int page = -1;                                     // -1: a drawing without pixels
        int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;  // on the page, in page pixels
        Rect placement;                                    // in the clip's coordinates
    };
    struct GlyphEntry {
        uint32_t codePoint = 0;
        int page = -1;
        int srcX = 0, srcY = 0, width = 0, height = 0;
        double offsetX = 0, offsetY = 0, advance = 0;      // stage units
    };
    struct Kerning {
        uint32_t first = 0, second = 0;
        double adjust = 0;
    };
    struct Strike {
        std::string font;
        double size = 0, ascent = 0, descent = 0;
        std::vector<GlyphEntry> glyphs;
        std::vector<Kerning> kerning;
    };

    int atlasScale = 1;
    std::vector<Page> pages;
    std::vector<DrawingEntry> drawings;
    std::vector<Strike> strikes;
    std::vector<SymbolDef> symbols;

    std::vector<uint8_t> encode() const;
    // The contents of DATA; throws ByteReader::Fault naming the value at fault.
    static LibraryFile decode(const uint8_t* data, size_t size);
    // True when DATA starts as a library file of any version.
    static bool isLibraryFile(const uint8_t* data, size_t size);
    // The version DATA says it is written in (-1 when it says none).
    static int versionOf(const uint8_t* data, size_t size);
};

}  // namespace rt

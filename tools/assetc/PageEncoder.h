// Encodes atlas pages for a small download: flat vector art takes a palette of 256 colours
// with alpha well, so a page is quantised (libimagequant, no dithering: dither noise costs
// bytes and shows on flat fills) and written as an indexed PNG. A page the palette cannot
// hold at the quality floor, or where a small picture loses its colours, is written in full
// colour instead.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "values/Image.h"

namespace assetc {

struct PageEncoding {
    int minQuality = 80;   // libimagequant's 0..100 scale; below it the page keeps full colour
    int speed = 3;         // 1 (slowest, best) .. 10
    double maxTileError = 2.5;  // worst mean difference per channel in a 16 x 16 tile, 0..255
};

// The PNG file of a page (straight ARGB pixels). `paletted` says which form was written.
std::vector<uint8_t> encodePage(const rt::Image& page, const PageEncoding& how, bool* paletted = nullptr);

// The encoding of every page, several at once, with a cache of earlier results in cacheDir
// (an unchanged page is not quantised again). Empty cacheDir: no cache.
std::vector<std::vector<uint8_t>> encodePages(const std::vector<rt::Image>& pages, const PageEncoding& how,
                                              const std::string& cacheDir, int jobs);

}  // namespace assetc

// PNG reading and writing for atlas pages and screenshots (stb_image, stb_image_write).
// Pixels are straight 0xAARRGGBB, as Image holds them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "values/Image.h"

namespace rt {

bool decodePng(const uint8_t* data, size_t size, Image& out);     // false on a bad or truncated file
bool writePngFile(const std::string& path, const Image& image);  // false when it cannot be written
bool encodePng(const Image& image, std::vector<uint8_t>& out);    // the file's bytes; false for an empty image
bool pngSize(const uint8_t* data, size_t size, int& width, int& height);  // from the header alone
void premultiplyImage(Image& image);                              // straight -> premultiplied colour, rounded
uint32_t unpremultiply(uint32_t premultiplied);                   // premultiplied -> straight; no alpha gives 0

}  // namespace rt

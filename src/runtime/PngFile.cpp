// PNG encode and decode through stb.
#include "runtime/PngFile.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace rt {

// Returns false for an empty image without touching the file, and also when stb cannot write it.
bool writePng(const Image& image, const std::string& file) {
    if (image.isEmpty()) return false;
    std::vector<unsigned char> rgba(size_t(image.width) * size_t(image.height) * 4);
    // Pixels are packed as 0xAARRGGBB, while PNG wants bytes in R, G, B, A order: 0x80FF4020
    // becomes FF 40 20 80.
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t v = image.pixels[i];
        rgba[i * 4 + 0] = uint8_t(v >> 16);
        rgba[i * 4 + 1] = uint8_t(v >> 8);
        rgba[i * 4 + 2] = uint8_t(v);
        rgba[i * 4 + 3] = uint8_t(v >> 24);
    }
    // The last argument is the row stride in bytes; rows are packed without padding.
    return stbi_write_png(file.c_str(), image.width, image.height, 4, rgba.data(), image.width * 4) != 0;
}

// On failure, out keeps its previous contents.
bool readPng(const std::string& file, Image& out) {
    int w = 0, h = 0, n = 0;
    // Requesting 4 channels makes stb expand grey or RGB files to RGBA, so the loop can step by 4
    // whatever n reports.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out = Image(w, h);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = uint32_t(data[i * 4 + 3]) << 24 | uint32_t(data[i * 4]) << 16 | uint32_t(data[i * 4 + 1]) << 8 | data[i * 4 + 2];
    // The buffer belongs to stb and is released once its pixels are repacked.
    stbi_image_free(data);
    return true;
}

}  // namespace rt

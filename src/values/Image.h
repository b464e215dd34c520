// An RGBA image in memory: straight (non-premultiplied) 8-bit channels, packed as
// 0xAARRGGBB in one 32-bit value per pixel, rows top to bottom.
#pragma once
#include <cstdint>
#include <vector>

namespace rt {

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // width * height values, 0xAARRGGBB

    Image() = default;
    Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0), fill) {}

    bool isEmpty() const { return width <= 0 || height <= 0; }
    // A position outside the image reads as fully transparent.
    uint32_t pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
    void setPixel(int x, int y, uint32_t v) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        pixels[size_t(y) * size_t(width) + size_t(x)] = v;
    }
    static uint8_t alphaOf(uint32_t v) { return uint8_t(v >> 24); }
};

}  // namespace rt

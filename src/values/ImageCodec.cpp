// The one unit that compiles the stb image codecs for the runtime.
#include "values/ImageCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "values/DecodeMemo.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace rt {

namespace {

// The PNG's bytes without its empty image-data chunks, or nothing when it has none. They
// add nothing to the picture, but the decoder copies an empty first one into a buffer it
// has not made yet (a null pointer handed to memcpy).
std::optional<std::vector<uint8_t>> withoutEmptyDataChunks(const uint8_t* data, size_t size) {
    constexpr size_t Signature = 8, Frame = 12;  // length, type and checksum around each chunk's data
    auto bigEndian = [data](size_t at) {
        return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
    };
    auto isEmptyData = [&](size_t at) { return bigEndian(at) == 0 && std::memcmp(data + at + 4, "IDAT", 4) == 0; };
    bool found = false;
    for (size_t at = Signature; at + Frame <= size && !found; at += Frame + bigEndian(at)) {
        found = isEmptyData(at);
        if (bigEndian(at) > size) break;
    }
    if (!found) return std::nullopt;
    std::vector<uint8_t> kept(data, data + Signature);
    size_t at = Signature;
    for (; at + Frame <= size && bigEndian(at) <= size - at - Frame; at += Frame + bigEndian(at))
        if (!isEmptyData(at)) kept.insert(kept.end(), data + at, data + at + Frame + bigEndian(at));
    kept.insert(kept.end(), data + at, data + size);  // whatever does not parse as chunks stays for the decoder to judge
    return kept;
}

DecodeMemo<Image>& decodedPngs() {
    static DecodeMemo<Image> memo;
    return memo;
}

}  // namespace

bool decodePng(const uint8_t* data, size_t size, Image& out) {
    if (!data || size == 0 || size > 0x7FFFFFFF) return false;
    if (std::shared_ptr<const Image> kept = decodedPngs().find(data, size)) {
        out = *kept;
        return true;
    }
    const uint8_t* const file = data;
    const size_t fileSize = size;
    const std::optional<std::vector<uint8_t>> cleaned = size > 8 ? withoutEmptyDataChunks(data, size) : std::nullopt;
    if (cleaned) {
        data = cleaned->data();
        size = cleaned->size();
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!px) return false;
    out = Image(w, h);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        const unsigned char* p = px + i * 4;
        // A fully transparent pixel reads as 0, whatever colour the file kept in it.
        out.pixels[i] = p[3] ? (uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) : 0;
    }
    stbi_image_free(px);
    // The copy for the memo only while memos are on: made and dropped at once otherwise, it
    // would hold a second page of pixels at the moment a page is decoded.
    if (DecodeMemos::kept()) decodedPngs().add(file, fileSize, std::make_shared<const Image>(out));
    return true;
}

namespace {
std::vector<unsigned char> rgbaBytes(const Image& image) {
    std::vector<unsigned char> bytes(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t v = image.pixels[i];
        bytes[i * 4 + 0] = uint8_t(v >> 16);
        bytes[i * 4 + 1] = uint8_t(v >> 8);
        bytes[i * 4 + 2] = uint8_t(v);
        bytes[i * 4 + 3] = uint8_t(v >> 24);
    }
    return bytes;
}
}  // namespace

bool writePngFile(const std::string& path, const Image& image) {
    if (image.isEmpty()) return false;
    std::vector<unsigned char> bytes = rgbaBytes(image);
    return stbi_write_png(path.c_str(), image.width, image.height, 4, bytes.data(), image.width * 4) != 0;
}

bool encodePng(const Image& image, std::vector<uint8_t>& out) {
    out.clear();
    if (image.isEmpty()) return false;
    std::vector<unsigned char> bytes = rgbaBytes(image);
    auto sink = [](void* context, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(context);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    return stbi_write_png_to_func(sink, &out, image.width, image.height, 4, bytes.data(), image.width * 4) != 0 && !out.empty();
}

bool pngSize(const uint8_t* data, size_t size, int& width, int& height) {
    if (!data || size == 0 || size > 0x7FFFFFFF) return false;
    int n = 0;
    return stbi_info_from_memory(data, int(size), &width, &height, &n) != 0;
}

void premultiplyImage(Image& image) {
    for (uint32_t& p : image.pixels) {
        uint32_t a = p >> 24;
        if (a == 255) continue;
        auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
        p = a ? (a << 24 | m((p >> 16) & 0xFF) << 16 | m((p >> 8) & 0xFF) << 8 | m(p & 0xFF)) : 0;
    }
}

uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
}

}  // namespace rt

// Palette quantisation and the indexed PNG writer (zlib for the image data).
#include "PageEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <libimagequant.h>
#include <zlib.h>

#include "values/ImageCodec.h"

namespace assetc {

namespace fs = std::filesystem;

namespace {

// Bumped whenever the bytes written for the same pixels change, so cached pages are redone.
constexpr int EncoderVersion = 5;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, uint32_t(body.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    put32(out, uint32_t(crc));
}

std::vector<uint8_t> indexedPng(int width, int height, const liq_palette& palette, const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(width));
    put32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});  // 8-bit indices, palette colour
    chunk(out, "IHDR", ihdr);
    std::vector<uint8_t> plte, trns;
    for (unsigned i = 0; i < palette.count; ++i) {
        plte.insert(plte.end(), {palette.entries[i].r, palette.entries[i].g, palette.entries[i].b});
        trns.push_back(palette.entries[i].a);
    }
    while (!trns.empty() && trns.back() == 255) trns.pop_back();  // opaque entries need no alpha
    chunk(out, "PLTE", plte);
    if (!trns.empty()) chunk(out, "tRNS", trns);
    // Each row with filter 0: predictors do not help indices, whose values are no intensities.
    std::vector<uint8_t> rows;
    rows.reserve(size_t(height) * (size_t(width) + 1));
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), indices.begin() + ptrdiff_t(size_t(y) * size_t(width)),
                    indices.begin() + ptrdiff_t(size_t(y + 1) * size_t(width)));
    }
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 9);
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> fullColourPng(const rt::Image& page) {
    std::vector<uint8_t> out;
    rt::encodePng(page, out);
    return out;
}

// The mean difference per channel (colour weighted by alpha, and alpha) between the page and
// its remapped palette form, for each 16 x 16 tile. A global quality figure hides a small
// picture whose few colours the palette dropped: its tile does not.
constexpr int Tile = 16;
std::vector<double> tileErrors(const rt::Image& page, const liq_palette& palette, const std::vector<uint8_t>& indices) {
    const int tilesX = (page.width + Tile - 1) / Tile, tilesY = (page.height + Tile - 1) / Tile;
    std::vector<double> sums(size_t(tilesX) * size_t(tilesY), 0.0);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const size_t i = size_t(y) * size_t(page.width) + size_t(x);
            const uint32_t v = page.pixels[i];
            const liq_color& q = palette.entries[indices[i]];
            const int a = int(v >> 24);
            double e = std::abs(a - q.a);
            const int src[3] = {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}, dst[3] = {q.r, q.g, q.b};
            for (int c = 0; c < 3; ++c) e += std::abs(src[c] * a - dst[c] * q.a) / 255.0;
            sums[size_t(y / Tile) * size_t(tilesX) + size_t(x / Tile)] += e / 4.0;
        }
    for (double& t : sums) t /= double(Tile * Tile);
    return sums;
}

// Whether a pixel is drawn at all decides hit tests and bounds: a faint edge pixel stays
// drawn (the nearest colour that is), and a transparent one stays transparent. An opaque
// pixel stays opaque where the palette has an opaque colour: the compositor copies opaque
// runs and skips what lies under an opaque piece, which a hair of translucency would undo.
void keepCoverage(const rt::Image& page, const liq_palette& palette, std::vector<uint8_t>& indices) {
    int clear = -1;
    bool anyOpaque = false;
    for (unsigned k = 0; k < palette.count; ++k) {
        if (palette.entries[k].a == 0 && clear < 0) clear = int(k);
        anyOpaque = anyOpaque || palette.entries[k].a == 255;
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        const uint32_t v = page.pixels[i];
        const int a = int(v >> 24), qa = palette.entries[indices[i]].a;
        const bool wantOpaque = a == 255 && anyOpaque;
        if ((a == 0) == (qa == 0) && (!wantOpaque || qa == 255)) continue;
        if (a == 0) {
            if (clear >= 0) indices[i] = uint8_t(clear);
            continue;
        }
        double best = 1e30;
        for (unsigned k = 0; k < palette.count; ++k) {
            const liq_color& q = palette.entries[k];
            if (q.a == 0 || (wantOpaque && q.a != 255)) continue;
            const double e = std::abs(a - q.a) * 4.0 + std::abs(int(v >> 16 & 0xFF) - q.r) + std::abs(int(v >> 8 & 0xFF) - q.g) +
                             std::abs(int(v & 0xFF) - q.b);
            if (e < best) { best = e; indices[i] = uint8_t(k); }
        }
    }
}

uint64_t pageKey(const rt::Image& page, const PageEncoding& how) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) { h ^= b[i]; h *= 1099511628211ull; }
    };
    const double head[] = {EncoderVersion, double(page.width), double(page.height), double(how.minQuality), double(how.speed), how.maxTileError};
    mix(head, sizeof head);
    mix(page.pixels.data(), page.pixels.size() * 4);
    return h;
}

}  // namespace

std::vector<uint8_t> encodePage(const rt::Image& page, const PageEncoding& how, bool* paletted) {
    if (paletted) *paletted = false;
    if (page.isEmpty()) return {};
    std::vector<uint8_t> rgba(page.pixels.size() * 4);
    for (size_t i = 0; i < page.pixels.size(); ++i) {
        uint32_t v = page.pixels[i];
        if ((v >> 24) == 0) v = 0;  // every transparent pixel the same, so they share one entry
        rgba[i * 4 + 0] = uint8_t(v >> 16);
        rgba[i * 4 + 1] = uint8_t(v >> 8);
        rgba[i * 4 + 2] = uint8_t(v);
        rgba[i * 4 + 3] = uint8_t(v >> 24);
    }
    liq_attr* attr = liq_attr_create();
    liq_set_speed(attr, std::clamp(how.speed, 1, 10));
    liq_set_quality(attr, std::clamp(how.minQuality, 0, 100), 100);
    std::vector<uint8_t> out, indices(page.pixels.size());
    // Tiles the palette serves badly weigh more in the next try, so the few colours of a
    // small picture win entries from the large fills, which have plenty. The best try is
    // kept; one still worse than the floor leaves the page in full colour.
    std::vector<unsigned char> importance(page.pixels.size(), 64);
    double best = how.maxTileError * 1.6;
    const int tilesX = (page.width + Tile - 1) / Tile;
    for (int attempt = 0; attempt < 6 && best > how.maxTileError; ++attempt) {
        liq_image* image = liq_image_create_rgba(attr, rgba.data(), page.width, page.height, 0);
        if (!image) break;
        if (attempt > 0) liq_image_set_importance_map(image, importance.data(), importance.size(), LIQ_COPY_PIXELS);
        liq_result* result = nullptr;
        const bool quantised = liq_image_quantize(image, attr, &result) == LIQ_OK;
        if (quantised) {
            liq_set_dithering_level(result, 0.0f);
            if (liq_write_remapped_image(result, image, indices.data(), indices.size()) == LIQ_OK) {
                liq_palette palette = *liq_get_palette(result);
                // Colours a hair short of opaque stand mostly for opaque pixels: made opaque.
                for (unsigned k = 0; k < palette.count; ++k)
                    if (palette.entries[k].a >= 250) palette.entries[k].a = 255;
                keepCoverage(page, palette, indices);
                const std::vector<double> errors = tileErrors(page, palette, indices);
                const double worst = *std::max_element(errors.begin(), errors.end());
                if (worst < best) {
                    best = worst;
                    out = indexedPng(page.width, page.height, palette, indices);
                }
                for (size_t i = 0; i < importance.size(); ++i) {
                    const size_t x = i % size_t(page.width), y = i / size_t(page.width);
                    if (errors[(y / Tile) * size_t(tilesX) + x / Tile] > how.maxTileError / 2) importance[i] = 255;
                }
            }
            liq_result_destroy(result);
        }
        liq_image_destroy(image);
        if (!quantised) break;  // the palette cannot reach the quality floor
    }
    if (paletted) *paletted = !out.empty();
    liq_attr_destroy(attr);
    return out.empty() ? fullColourPng(page) : out;
}

std::vector<std::vector<uint8_t>> encodePages(const std::vector<rt::Image>& pages, const PageEncoding& how,
                                              const std::string& cacheDir, int jobs) {
    std::vector<std::vector<uint8_t>> out(pages.size());
    std::error_code ec;
    if (!cacheDir.empty()) fs::create_directories(cacheDir, ec);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < pages.size();) {
            char name[32];
            std::snprintf(name, sizeof name, "page-%016llx.png", static_cast<unsigned long long>(pageKey(pages[i], how)));
            const fs::path cached = cacheDir.empty() ? fs::path() : fs::path(cacheDir) / name;
            if (!cached.empty()) {
                std::ifstream in(cached, std::ios::binary);
                if (in) {
                    out[i].assign(std::istreambuf_iterator<char>(in), {});
                    if (!out[i].empty()) continue;
                }
            }
            out[i] = encodePage(pages[i], how);
            if (!cached.empty()) {
                const fs::path part = cached.string() + ".part";
                std::ofstream f(part, std::ios::binary);
                f.write(reinterpret_cast<const char*>(out[i].data()), std::streamsize(out[i].size()));
                f.close();
                std::error_code rc;
                if (f) fs::rename(part, cached, rc);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::max(1, jobs); ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    return out;
}

}  // namespace assetc

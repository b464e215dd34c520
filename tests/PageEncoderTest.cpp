// Atlas pages encoded for the download: the palette form keeps the look of real art (every
// 16 x 16 tile within a few levels, so no small picture loses its colours), keeps what
// is transparent transparent for the pixel-exact hit tests and what is opaque opaque for
// the compositor's copies, and a page no palette can hold
// is written in full colour, exactly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "PageEncoder.h"
#include "values/ImageCodec.h"
#include "runtime/Random.h"

namespace {

namespace fs = std::filesystem;

struct Difference {
    double mean = 0, worstTile = 0;
    int transparencyChanged = 0;
    int opacityLost = 0;          // opaque pixels that came back translucent
};

// Per channel, colour weighted by alpha, as the compositor sees the pixels.
Difference compare(const rt::Image& a, const rt::Image& b) {
    Difference d;
    constexpr int Tile = 16;
    const int tilesX = (a.width + Tile - 1) / Tile;
    std::vector<double> tiles(size_t(tilesX) * size_t((a.height + Tile - 1) / Tile), 0.0);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = size_t(y) * size_t(a.width) + size_t(x);
            const uint32_t p = a.pixels[i], q = b.pixels[i];
            const int pa = int(p >> 24), qa = int(q >> 24);
            d.transparencyChanged += (pa == 0) != (qa == 0);
            d.opacityLost += pa == 255 && qa != 255;
            double e = std::abs(pa - qa);
            for (int s = 0; s <= 16; s += 8) e += std::abs(int(p >> s & 0xFF) * pa - int(q >> s & 0xFF) * qa) / 255.0;
            d.mean += e / 4;
            tiles[size_t(y / Tile) * size_t(tilesX) + size_t(x / Tile)] += e / 4 / (Tile * Tile);
        }
    d.mean /= double(a.pixels.size());
    d.worstTile = *std::max_element(tiles.begin(), tiles.end());
    return d;
}

rt::Image decoded(const std::vector<uint8_t>& png) {
    rt::Image out;
    EXPECT_TRUE(rt::decodePng(png.data(), png.size(), out));
    return out;
}

// A page like the game's: the bathroom's drawings, rasterised as the asset compiler does,
// laid out in rows (the room's big gradients beside small buttons of their own colours).
rt::Image bathPage() {
    const fs::path tmp = fs::temp_directory_path() / ("nest-page-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    rt::Image page(1024, 1024, 0);
    int x = 2, y = 2, rowHeight = 0;
    std::vector<fs::path> svgs;
    for (auto& e : fs::directory_iterator(fs::path(NEST_SOURCE_DIR) / "assets/art/bath")) svgs.push_back(e.path());
    std::sort(svgs.begin(), svgs.end());
    for (const fs::path& svg : svgs) {
        const fs::path png = tmp / (svg.stem().string() + ".png");
        const std::string cmd = "rsvg-convert -o '" + png.string() + "' '" + svg.string() + "' 2>/dev/null";
        rt::Image art;
        if (std::system(cmd.c_str()) != 0) continue;
        std::vector<uint8_t> bytes;
        {
            FILE* f = std::fopen(png.c_str(), "rb");
            for (int c; f && (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
            if (f) std::fclose(f);
        }
        if (!rt::decodePng(bytes.data(), bytes.size(), art) || art.width > 1020) continue;
        if (x + art.width > 1022) { x = 2; y += rowHeight + 2; rowHeight = 0; }
        if (y + art.height > 1022) break;
        for (int r = 0; r < art.height; ++r)
            std::copy_n(&art.pixels[size_t(r) * size_t(art.width)], art.width, &page.pixels[size_t(y + r) * 1024 + size_t(x)]);
        x += art.width + 2;
        rowHeight = std::max(rowHeight, art.height);
    }
    fs::remove_all(tmp);
    return page;
}

}  // namespace

TEST(PageEncoder, RealArtKeepsItsLookInAPalette) {
    const rt::Image page = bathPage();
    ASSERT_GT(std::count_if(page.pixels.begin(), page.pixels.end(), [](uint32_t p) { return p >> 24; }), 100000)
        << "the bathroom's art was not rasterised (rsvg-convert)";
    bool paletted = false;
    const std::vector<uint8_t> png = assetc::encodePage(page, {}, &paletted);
    EXPECT_TRUE(paletted);
    const rt::Image back = decoded(png);
    ASSERT_EQ(back.width, page.width);
    ASSERT_EQ(back.height, page.height);
    const Difference d = compare(page, back);
    EXPECT_LT(d.mean, 1.0);
    EXPECT_LE(d.worstTile, assetc::PageEncoding{}.maxTileError);
    EXPECT_EQ(d.transparencyChanged, 0);
    EXPECT_EQ(d.opacityLost, 0);
    // The palette form is what makes the download small: allowed no error at all, the same
    // page keeps full colour.
    const std::vector<uint8_t> fullColour = assetc::encodePage(page, {0, 3, 0.0});
    EXPECT_LT(png.size() * 2, fullColour.size());
}

TEST(PageEncoder, APageNoPaletteHoldsIsWrittenInFullColourExactly) {
    rt::Image noise(64, 64, 0);
    rt::Random random;
    random.reseed(7);
    for (uint32_t& p : noise.pixels) p = 0xFF000000u | (uint32_t(random.next() * 16777216.0) & 0xFFFFFF);
    bool paletted = true;
    const rt::Image back = decoded(assetc::encodePage(noise, {}, &paletted));
    EXPECT_FALSE(paletted);
    EXPECT_EQ(back.pixels, noise.pixels);
}

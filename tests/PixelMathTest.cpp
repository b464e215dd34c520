// The vector forms of the pixel arithmetic compute exactly what the plain forms compute, so
// every front end draws the same frame; and the plain forms keep their exact cases.
#include <gtest/gtest.h>

#include <random>

#include "runtime/PixelMath.h"

namespace {
// A random premultiplied pixel: no channel above its alpha.
uint32_t randomPixel(std::mt19937& rng) {
    uint32_t a = rng() % 256;
    if (rng() % 4 == 0) a = rng() % 2 ? 255 : 0;
    auto c = [&] { return a ? rng() % (a + 1) : 0; };
    return a << 24 | c() << 16 | c() << 8 | c();
}
}  // namespace

TEST(PixelMath, VectorFormsMatchThePlainOnes) {
    std::mt19937 rng(11);
    for (int n = 0; n < 200000; ++n) {
        uint32_t t[4] = {randomPixel(rng), randomPixel(rng), randomPixel(rng), randomPixel(rng)};
        uint32_t fu = rng() % 256, fv = rng() % 256;
        uint32_t want = rt::px::bilinear(t, t + 2, fu, fv);
        ASSERT_EQ(rt::px::filtered(t, t + 2, fu, fv), want) << std::hex << t[0] << " " << t[1] << " " << t[2] << " " << t[3];
        ASSERT_LE(want & 0xFF, want >> 24);  // still premultiplied
    }
    for (int n = 0; n < 20000; ++n) {
        uint32_t dst[7], src[7], want[7];
        for (int i = 0; i < 7; ++i) {
            dst[i] = randomPixel(rng);
            src[i] = randomPixel(rng);
            want[i] = rt::px::over(dst[i], src[i]);
        }
        rt::px::overRow(dst, src, 7);
        for (int i = 0; i < 7; ++i) ASSERT_EQ(dst[i], want[i]) << i;
    }
}

TEST(PixelMath, ExactCases) {
    struct Case { uint32_t d, s, want; };
    const Case cases[] = {
        {0xFF123456, 0xFFABCDEF, 0xFFABCDEF},  // opaque replaces
        {0xFF123456, 0x00000000, 0xFF123456},  // transparent keeps
        {0xFFFFFFFF, 0x80800000, 0xFFFF7F7F},  // half red over white
        {0x00000000, 0x40102030, 0x40102030},  // over nothing is the source
    };
    for (const Case& c : cases) EXPECT_EQ(rt::px::over(c.d, c.s), c.want) << std::hex << c.d << " " << c.s;
    uint32_t t[4] = {0xFF102030, 0xFF405060, 0x80404040, 0x00000000};
    EXPECT_EQ(rt::px::bilinear(t, t + 2, 0, 0), 0xFF102030u);      // on a texel: that texel
    EXPECT_EQ(rt::px::bilinear(t, t + 2, 128, 0), 0xFF283848u);    // halfway along the row
    EXPECT_EQ(rt::px::mul256(0xFF806040, 256), 0xFF806040u);
    EXPECT_EQ(rt::px::premultiply(0x80FF0000), 0x80800000u);
}

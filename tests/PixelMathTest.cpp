// The vector forms of the pixel arithmetic compute exactly what the plain forms compute, so
// every front end draws the same frame; and the plain forms keep their exact cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "runtime/PixelMath.h"

namespace {
// A random premultiplied pixel: no channel above its alpha.
uint32_t randomPixel(std::mt19937& rng) {
    uint32_t a = rng() % 256;
    if (rng() % 4 == 0) a = rng() % 2 ? 255 : 0;
    auto c = [&] { return a ? rng() % (a + 1) : 0; };
    return a << 24 | c() << 16 | c() << 8 | c();
}
// Pixels as art has them: stretches of opaque, clear and soft pixels, of 1 to 12 each.
void fillLikeArt(uint32_t* p, int count, std::mt19937& rng) {
    for (int i = 0; i < count;) {
        const int kind = int(rng() % 3), len = 1 + int(rng() % 12);
        for (int k = 0; k < len && i < count; ++k, ++i) {
            uint32_t q = randomPixel(rng);
            p[i] = kind == 0 ? (q | 0xFF000000u) : kind == 1 ? 0 : q;
        }
    }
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
    // Rows of every length up to 12, the single group of four (an edge of art) among them;
    // the pixel after the row is left as it was.
    for (int n = 0; n < 26000; ++n) {
        const int count = n % 13;
        uint32_t dst[13], src[13], want[13];
        for (int i = 0; i < 13; ++i) {
            dst[i] = randomPixel(rng);
            src[i] = randomPixel(rng);
            want[i] = i < count ? rt::px::over(dst[i], src[i]) : dst[i];
        }
        rt::px::overRow(dst, src, count);
        for (int i = 0; i < 13; ++i) ASSERT_EQ(dst[i], want[i]) << "pixel " << i << " of " << count;
    }
}

// The rows the compositor lays down (filtered, tinted, faded, over the target), in vector
// form, equal the plain formulas pixel by pixel, whatever the length (tails included).
TEST(PixelMath, VectorRowsMatchThePlainFormulas) {
    std::mt19937 rng(5);
    struct Look { bool tinted; uint32_t alpha; };
    const Look looks[] = {{false, 256}, {false, 154}, {false, 1}, {true, 256}, {true, 77}};
    for (int n = 0; n < 3000; ++n) {
        const Look look = looks[n % 5];
        const uint32_t color = 0xFF000000u | (rng() & 0xFFFFFF);
        const int count = int(rng() % 23);
        uint32_t texels[2][64], src[32], dst[32], want[32];
        for (auto& row : texels)
            for (uint32_t& p : row) p = randomPixel(rng);
        for (int i = 0; i < 32; ++i) {
            src[i] = randomPixel(rng);
            dst[i] = want[i] = randomPixel(rng);
        }
        if (n % 3 == 0) {  // whole groups of four opaque or clear too
            for (auto& row : texels) fillLikeArt(row, 64, rng);
            fillLikeArt(src, 32, rng);
        }
        rt::px::shadeOverRowPlain(want, src, count, look.tinted, color, look.alpha);
        rt::px::shadeOverRow(dst, src, count, look.tinted, color, look.alpha);
        for (int i = 0; i < 32; ++i) ASSERT_EQ(dst[i], want[i]) << "shaded, pixel " << i << " of " << count;

        // Scales from a third to three, mirrored too, from any column weight.
        const uint32_t du = n % 4 == 1 ? 58982 + rng() % 13108 : 21845 + rng() % 174763;  // near 1:1 or any
        const bool mirrored = rng() % 4 == 0;
        rt::px::TexelRow row{texels[0], texels[1], uint32_t(rng() % 65536), du, uint32_t(rng() % 256)};
        if (mirrored) row = {texels[0], texels[1], uint32_t(62 * 65536 + rng() % 65536), uint32_t(0u - du / 4), row.fv};
        for (int i = 0; i < 32; ++i) dst[i] = want[i] = randomPixel(rng);
        const int fits = std::min(count, mirrored ? 32 : int((62u * 65536 - row.u) / du));
        rt::px::bilinearOverRowPlain(want, row, fits, look.tinted, color, look.alpha);
        rt::px::bilinearOverRow(dst, row, fits, look.tinted, color, look.alpha);
        for (int i = 0; i < 32; ++i) ASSERT_EQ(dst[i], want[i]) << "filtered, pixel " << i << " of " << fits;

        // In two passes, columns first and then rows: the same numbers again.
        uint32_t idx[32], top[32], bottom[32];
        uint16_t w[128];
        for (int i = 0; i < fits; ++i) {
            uint32_t u = row.u + uint32_t(i) * row.du;
            idx[i] = u >> 16;
            std::fill_n(w + 4 * i, 4, uint16_t(u >> 8 & 0xFF));
        }
        rt::px::filterColumns(top, texels[0], idx, w, fits);
        rt::px::filterColumns(bottom, texels[1], idx, w, fits);
        for (int i = 0; i < 32; ++i) dst[i] = want[i];
        for (int i = 0; i < fits; ++i) dst[i] = rng();  // what lay under the row before
        std::copy(dst, dst + 32, want);
        rt::px::bilinearOverRowPlain(want, row, fits, look.tinted, color, look.alpha);
        rt::px::mixRowsOver(dst, top, bottom, row.fv, fits, look.tinted, color, look.alpha);
        for (int i = 0; i < 32; ++i) ASSERT_EQ(dst[i], want[i]) << "two passes, pixel " << i << " of " << fits;
        // The bottom row filtered on the way, in the same pass as the mix: the same numbers, and
        // the filtered row left as the column pass leaves it.
        uint32_t fresh[32];
        std::fill_n(fresh, 32, 0x12345678u);
        std::copy(want, want + 32, dst);
        for (int i = 0; i < fits; ++i) dst[i] = want[i] = rng();
        rt::px::bilinearOverRowPlain(want, row, fits, look.tinted, color, look.alpha);
        rt::px::filterMixRowsOver(dst, top, fresh, texels[1], idx, w, row.fv, fits, look.tinted, color, look.alpha);
        for (int i = 0; i < 32; ++i) {
            ASSERT_EQ(dst[i], want[i]) << "filtered on the way, pixel " << i << " of " << fits;
            ASSERT_EQ(fresh[i], i < fits ? bottom[i] : 0x12345678u) << "the kept row, pixel " << i << " of " << fits;
        }

        // Turned: along a line across an 8 x 8 page, from inside its border of one texel, over
        // clear texels too.
        uint32_t page[64];
        for (uint32_t& p : page) p = randomPixel(rng);
        if (n % 3 == 0) fillLikeArt(page, 64, rng);
        if (n % 6 == 0)  // a clear margin beside the art, whose groups of four are skipped whole
            for (int k = 0; k < 64; ++k)
                if (k % 8 < 5) page[k] = 0;
        const double turn = double(rng() % 6283) / 1000;
        const int64_t du2 = int64_t(std::cos(turn) * 20000), dv2 = int64_t(std::sin(turn) * 20000);
        rt::px::TexelLine line{page + 9, 8, int64_t(2 * 65536 + rng() % 65536), int64_t(2 * 65536 + rng() % 65536), du2, dv2};
        const int steps = std::min(count, 6);  // 6 steps of under a third of a texel stay inside
        for (int i = 0; i < 32; ++i) dst[i] = want[i] = randomPixel(rng);
        rt::px::bilinearLineOverRowPlain(want, line, steps, look.tinted, color, look.alpha);
        rt::px::bilinearLineOverRow(dst, line, steps, look.tinted, color, look.alpha);
        for (int i = 0; i < 32; ++i) ASSERT_EQ(dst[i], want[i]) << "turned, pixel " << i << " of " << steps;
    }
}

// A sprite's row in one pass: stretches of opaque, clear and soft pixels of any length, each
// pixel as over() puts it down, the groups stored or skipped whole included; and a fill.
TEST(PixelMath, MixedRowsMatchOverPixelByPixel) {
    std::mt19937 rng(7);
    for (int n = 0; n < 4000; ++n) {
        const int count = int(rng() % 41);
        uint32_t src[40], dst[40], want[40];
        fillLikeArt(src, count, rng);
        for (int i = 0; i < 40; ++i) dst[i] = want[i] = randomPixel(rng);
        for (int i = 0; i < count; ++i) want[i] = rt::px::over(want[i], src[i]);
        rt::px::overMixedRow(dst, src, count);
        for (int i = 0; i < 40; ++i) ASSERT_EQ(dst[i], want[i]) << "pixel " << i << " of " << count;
        // A translucent fill of the same row.
        const uint32_t fill = randomPixel(rng);
        for (int i = 0; i < count; ++i) want[i] = rt::px::over(want[i], fill);
        rt::px::overSolidRow(dst, fill, count);
        for (int i = 0; i < 40; ++i) ASSERT_EQ(dst[i], want[i]) << "filled, pixel " << i << " of " << count;
    }
}

// An opaque run with soft edges in one pass: the blended pixels at each end (none, four or
// eight, of any coverage) and the opaque ones between them, short and long (the copy's
// groups of sixteen and four and its last four stored over copied ones), each as over()
// puts it down, and nothing beside the row.
TEST(PixelMath, FramedRowsMatchOverPixelByPixel) {
    std::mt19937 rng(13);
    for (int lead : {0, 4, 8})
        for (int trail : {0, 4, 8})
            for (int inside = 0; inside <= 70; ++inside) {
                const int count = lead + inside + trail;
                std::vector<uint32_t> src(size_t(count) + 2), dst(size_t(count) + 2), want;
                for (int i = 0; i < count; ++i) {
                    const bool edge = i < lead || i >= lead + inside;
                    src[size_t(i)] = edge ? randomPixel(rng) : randomPixel(rng) | 0xFF000000u;
                }
                if (rng() % 2) fillLikeArt(src.data(), lead, rng);
                for (uint32_t& p : dst) p = randomPixel(rng);
                want = dst;
                for (int i = 0; i < count; ++i) want[size_t(i)] = rt::px::over(want[size_t(i)], src[size_t(i)]);
                rt::px::overFramedRow(dst.data(), src.data(), count, lead, trail);
                for (size_t i = 0; i < dst.size(); ++i)
                    ASSERT_EQ(dst[i], want[i]) << "pixel " << i << " of " << lead << " + " << inside << " + " << trail;
            }
}

// Opaque spans are copied and filled whole, whatever the length, and nothing beside them:
// the short spans moved in vector registers, the long ones the engine copies in WebAssembly,
// and the lengths at which one form gives way to the other.
TEST(PixelMath, CopiesAndFillsTouchOnlyTheirSpan) {
    std::mt19937 rng(3);
    std::vector<int> counts;
    for (int count = 0; count <= 40; ++count) counts.push_back(count);
    for (int count : {63, 64, 65, 127, 128, 129, 300}) counts.push_back(count);
    for (int count : counts) {
        const size_t size = size_t(count) + 8;
        std::vector<uint32_t> src(size), copied(size), filled(size), wantCopied(size), wantFilled(size);
        for (size_t i = 0; i < size; ++i) {
            src[i] = rng();
            copied[i] = filled[i] = wantCopied[i] = wantFilled[i] = rng();
        }
        std::copy(src.begin() + 5, src.begin() + 5 + count, wantCopied.begin() + 2);
        std::fill(wantFilled.begin() + 2, wantFilled.begin() + 2 + count, 0xFF336699u);
        rt::px::copyRow(copied.data() + 2, src.data() + 5, count);
        rt::px::fillRow(filled.data() + 2, 0xFF336699u, count);
        for (size_t i = 0; i < size; ++i) {
            ASSERT_EQ(copied[i], wantCopied[i]) << "copied, pixel " << i << " for a span of " << count;
            ASSERT_EQ(filled[i], wantFilled[i]) << "filled, pixel " << i << " for a span of " << count;
        }
    }
}

// Where the machine (or WebAssembly with its SIMD) has the vector forms, they are built in:
// without them every frame would take the plain loops, several times slower.
TEST(PixelMath, VectorFormsAreBuiltInWhereTheMachineHasThem) {
#if defined(__x86_64__) || defined(__EMSCRIPTEN__)
#ifndef RT_PIXEL_SSE2
    FAIL() << "built without the vector forms of the pixel arithmetic";
#endif
#else
    GTEST_SKIP() << "no vector forms for this machine";
#endif
}

// The rounded division by 255 of the vector forms, on every 16-bit lane value it can meet
// (a product of two bytes), against the plain formula.
TEST(PixelMath, VectorDivisionBy255IsThePlainOne) {
#ifdef RT_PIXEL_SSE2
    for (uint32_t x = 0; x <= 255 * 255; x += 8) {
        alignas(16) uint16_t lanes[8], out[8];
        for (uint32_t k = 0; k < 8; ++k) lanes[k] = uint16_t(std::min<uint32_t>(x + k, 255 * 255));
        _mm_store_si128(reinterpret_cast<__m128i*>(out), rt::px::sse2::div255(_mm_load_si128(reinterpret_cast<const __m128i*>(lanes))));
        for (uint32_t k = 0; k < 8; ++k) {
            const uint32_t y = lanes[k] + 128u;
            ASSERT_EQ(out[k], (y + (y >> 8)) >> 8) << lanes[k];
            ASSERT_EQ(out[k], (lanes[k] * 2u + 255) / 510) << lanes[k];  // x / 255 rounded
        }
    }
#else
    GTEST_SKIP() << "no vector forms for this machine";
#endif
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

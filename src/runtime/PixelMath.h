// Integer pixel arithmetic of the compositor on premultiplied 0xAARRGGBB values: scaling,
// interpolation and "over". Each formula exists once in plain C++ and, where the machine
// has SSE2, once more in vector form that computes exactly the same numbers, so a frame is
// the same on every front end. Tests compare the two on many values.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#define RT_PIXEL_SSE2 1
#endif
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace rt::px {

#ifdef __wasm_bulk_memory__
// The span from which the engine's own copy is as fast as one in vector registers (see
// copyRow; measured under node).
constexpr int kEngineCopy = 128;
#endif

// Each 16-bit lane of x (at most 255 * 255 + 255) divided by 255, rounded.
inline uint32_t div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// p scaled by k / 255 (0 <= k <= 255), rounded.
inline uint32_t mul255(uint32_t p, uint32_t k) {
    return div255Lanes((p & 0x00FF00FFu) * k) | div255Lanes(((p >> 8) & 0x00FF00FFu) * k) << 8;
}

// p scaled by f / 256 (0 <= f <= 256); f == 256 leaves p exactly as it is.
inline uint32_t mul256(uint32_t p, uint32_t f) {
    return (((p & 0x00FF00FFu) * f >> 8) & 0x00FF00FFu) | ((((p >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u);
}

// p + (q - p) * f / 256 per channel, rounded (0 <= f <= 256); f == 0 gives p exactly.
inline uint32_t lerp256(uint32_t p, uint32_t q, uint32_t f) {
    uint32_t g = 256 - f;
    uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    return rb | ag << 8;
}

// Bilinear mix of the 2x2 texels at p0 (row) and p1 (the row below), weights fu, fv in 0-255.
inline uint32_t bilinear(const uint32_t* p0, const uint32_t* p1, uint32_t fu, uint32_t fv) {
    return lerp256(lerp256(p0[0], p0[1], fu), lerp256(p1[0], p1[1], fu), fv);
}

// Premultiplied source over a premultiplied target pixel. A source with alpha 255 replaces
// the pixel exactly; a transparent source leaves it exactly as it was.
inline uint32_t over(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 255) return s;
    if (s == 0) return d;
    return s + mul255(d, 255 - a);
}

// Premultiplied copy of a straight colour.
inline uint32_t premultiply(uint32_t c) {
    uint32_t a = c >> 24;
    return a == 255 ? c : (mul255(c | 0xFF000000u, a) & 0x00FFFFFFu) | a << 24;
}

#ifdef RT_PIXEL_SSE2
// dst[i] = src[i] for n pixels in vector registers, four stores a step, so that the compiler
// does not turn the loop back into a memcpy call; the last four pixels are stored whole, over
// ones already copied.
inline void copyInRegisters(uint32_t* dst, const uint32_t* src, int n) {
    if (n < 4) {
        for (int i = 0; i < n; ++i) dst[i] = src[i];
        return;
    }
    auto four = [&](int i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    };
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 12), d);
    }
    for (; i + 4 <= n; i += 4) four(i);
    if (i < n) four(n - 4);
}
#endif

// dst[i] = src[i] for n pixels (the two rows apart): an opaque span. Natively the C library's
// memcpy is the fastest. In WebAssembly with bulk memory (the web build's) memcpy is the
// engine's own copy, as fast as that for a long span, but a call out of the module: a span
// of art's opaque inside (32 to 128 pixels) is moved a tenth to a third faster in vector
// registers. Without bulk memory the library memcpy moves 32-bit words or calls out to
// JavaScript, so there every span is moved in vector registers.
inline void copyRow(uint32_t* dst, const uint32_t* src, int n) {
#if defined(RT_PIXEL_SSE2) && defined(__wasm_simd128__)
#ifdef __wasm_bulk_memory__
    if (n >= kEngineCopy) {
        std::memcpy(dst, src, size_t(n) * 4);
        return;
    }
#endif
    copyInRegisters(dst, src, n);
#else
    if (n > 0) std::memcpy(dst, src, size_t(n) * 4);
#endif
}

// dst[i] = p for n pixels: an opaque fill.
inline void fillRow(uint32_t* dst, uint32_t p, int n) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
    const __m128i v = _mm_set1_epi32(int(p));
    for (; i + 16 <= n; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 12), v);
    }
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
#endif
    for (; i < n; ++i) dst[i] = p;
}

#ifdef RT_PIXEL_SSE2
namespace sse2 {
// (y + (y >> 8)) >> 8 per 16-bit lane, y = x + 128: x / 255 rounded, for x at most 255 * 255.
// (y * 257) >> 16 is the same number for every x up to 255 * 255 (the pixel tests check them all)
// and one instruction on the machine; WebAssembly has no high half of a 16-bit product, and
// the shifts are the shorter there.
inline __m128i div255Rounded(__m128i y) {
#ifdef __wasm_simd128__
    return _mm_srli_epi16(_mm_add_epi16(y, _mm_srli_epi16(y, 8)), 8);
#else
    return _mm_mulhi_epu16(y, _mm_set1_epi16(257));
#endif
}

// over() of four packed source pixels on four packed target pixels.
inline __m128i overPacked(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128);
    __m128i klo, khi;  // 255 - alpha, in each pixel's four 16-bit lanes
#ifdef __wasm_simd128__
    // One byte swizzle each, by a constant: the engine keeps the constant in a register across
    // the loop and swizzles in one instruction, where it rebuilds a shuffle's lane list from
    // immediates at every use (four instructions more). The compiler's form of the shifts
    // below became a 32-bit multiply there.
    const __m128i inv = _mm_xor_si128(s, _mm_set1_epi32(-1));
    klo = (__m128i)wasm_i8x16_swizzle(inv, wasm_i8x16_const(3, -128, 3, -128, 3, -128, 3, -128, 7, -128, 7, -128, 7, -128, 7, -128));
    khi = (__m128i)wasm_i8x16_swizzle(inv, wasm_i8x16_const(11, -128, 11, -128, 11, -128, 11, -128, 15, -128, 15, -128, 15, -128, 15, -128));
#else
    __m128i k = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
    k = _mm_or_si128(k, _mm_slli_epi32(k, 16));
    klo = _mm_unpacklo_epi32(k, k);
    khi = _mm_unpackhi_epi32(k, k);
#endif
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), klo), c128);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), khi), c128);
    return _mm_add_epi8(s, _mm_packus_epi16(div255Rounded(lo), div255Rounded(hi)));
}
// Whether all four packed pixels have alpha 255.
inline bool allOpaque(__m128i s) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_set1_epi32(-1))) & 0x8888) == 0x8888;
}
}  // namespace sse2
#endif

// dst[i] = over(dst[i], src[i]) for n pixels: the form for translucent stretches.
inline void overRow(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
    auto four = [&](int k) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), sse2::overPacked(d, s));
    };
#ifdef __wasm_simd128__
    // Most translucent stretches of art are its soft edges, one group of four: there the
    // engine's loop (an interrupt check and the bounds of each step) costs a seventh of it.
    if (n == 4) {
        four(0);
        return;
    }
#endif
    for (; i + 4 <= n; i += 4) four(i);
#endif
    for (; i < n; ++i) dst[i] = over(dst[i], src[i]);
}

// dst[i] = over(dst[i], s) for n pixels: a translucent fill (a modal popup's sheet, a fade).
inline void overSolidRow(uint32_t* dst, uint32_t s, int n) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
    const __m128i src = _mm_set1_epi32(int(s));
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), sse2::overPacked(d, src));
    }
#endif
    for (; i < n; ++i) dst[i] = over(dst[i], s);
}

// The same for a row of art whose coverage changes along it (opaque insides, soft edges,
// holes): eight pixels all opaque are stored as they are, and four all opaque stored or
// four all clear left, without reading the target. One pass over a sprite's row is faster
// than a copy or a blend for each of its runs, whose ends the branches cannot foresee.
inline void overMixedRow(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
    auto four = [&](int k, __m128i s) {
        if (sse2::allOpaque(s)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), s);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) != 0xFFFF) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), sse2::overPacked(d, s));
        }
    };
    for (; i + 8 <= n; i += 8) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
        if (sse2::allOpaque(_mm_and_si128(a, b))) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), b);
            continue;
        }
        four(i, a);
        four(i + 4, b);
    }
    if (i + 4 <= n) {
        four(i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        i += 4;
    }
#endif
    for (; i < n; ++i) dst[i] = over(dst[i], src[i]);
}

// The same for the commonest row of art, an opaque run with soft edges: the `lead` pixels
// at the start and the `trail` ones at the end (each 0, 4 or 8, lead + trail <= n) are
// blended, and those between them, all opaque, copied. No pixel is tested: in WebAssembly the
// mixed kernel's test of every group (whose outcome the branches cannot foresee at the run's
// ends) made whole frames of sprites 4-7% slower under node; natively 0.5-1%.
inline void overFramedRow(uint32_t* dst, const uint32_t* src, int n, int lead, int trail) {
#ifdef RT_PIXEL_SSE2
    auto blend = [&](int k) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), sse2::overPacked(d, s));
    };
    const int end = n - trail;
    if (lead) blend(0);
    if (lead > 4) blend(4);
    copyInRegisters(dst + lead, src + lead, end - lead);
    if (trail) blend(end);
    if (trail > 4) blend(end + 4);
#else
    (void)lead;
    (void)trail;
    for (int i = 0; i < n; ++i) dst[i] = over(dst[i], src[i]);
#endif
}

#ifdef RT_PIXEL_SSE2
// The same as bilinear(), in vector form.
inline uint32_t bilinearSse2(const uint32_t* p0, const uint32_t* p1, uint32_t fu, uint32_t fv) {
    const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128);
    __m128i wu = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - fu)), _mm_set1_epi16(short(fu)));
    __m128i wv = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - fv)), _mm_set1_epi16(short(fv)));
    __m128i a = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)), zero), wu);
    __m128i b = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)), zero), wu);
    a = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a, _mm_srli_si128(a, 8)), c128), 8);
    b = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(b, _mm_srli_si128(b, 8)), c128), 8);
    __m128i v = _mm_mullo_epi16(_mm_unpacklo_epi64(a, b), wv);
    v = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_srli_si128(v, 8)), c128), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, zero)));
}
#endif

// The filtered texel the compositor uses: vector form where there is one.
inline uint32_t filtered(const uint32_t* p0, const uint32_t* p1, uint32_t fu, uint32_t fv) {
#ifdef RT_PIXEL_SSE2
    return bilinearSse2(p0, p1, fu, fv);
#else
    return bilinear(p0, p1, fu, fv);
#endif
}

// What a premultiplied texel puts down: tinted (its coverage times a straight opaque colour)
// and then faded by alpha / 256 (0 <= alpha <= 256).
inline uint32_t shade(uint32_t s, bool tinted, uint32_t color, uint32_t alpha) {
    if (tinted) s = mul255(color, s >> 24);
    return alpha == 256 ? s : mul256(s, alpha);
}

// A row of filtered texels along a texel row pair (r1 is the row below r0): pixel i samples at
// the 16.16 position u + i * du from the texel centres (u >= 0), with row weight fv.
struct TexelRow {
    const uint32_t* r0;
    const uint32_t* r1;
    uint32_t u, du, fv;
};

// dst[i] = over(dst[i], shade(src[i])) for n pixels: the plain form, the reference.
inline void shadeOverRowPlain(uint32_t* dst, const uint32_t* src, int n, bool tinted, uint32_t color, uint32_t alpha) {
    for (int i = 0; i < n; ++i) dst[i] = over(dst[i], shade(src[i], tinted, color, alpha));
}
// dst[i] = over(dst[i], shade(filtered texel i of the row)): the plain form, the reference.
inline void bilinearOverRowPlain(uint32_t* dst, TexelRow t, int n, bool tinted, uint32_t color, uint32_t alpha) {
    for (int i = 0; i < n; ++i, t.u += t.du) {
        uint32_t iu = t.u >> 16;
        dst[i] = over(dst[i], shade(bilinear(t.r0 + iu, t.r1 + iu, (t.u >> 8) & 0xFF, t.fv), tinted, color, alpha));
    }
}

// Filtered texels along any line through a page (turned art): pixel i samples at the 16.16
// position (u + i du, v + i dv) from the texel centres; the texel at (-1, -1) must exist.
struct TexelLine {
    const uint32_t* pix;
    int64_t stride;
    int64_t u, v, du, dv;
};
inline void bilinearLineOverRowPlain(uint32_t* dst, TexelLine t, int n, bool tinted, uint32_t color, uint32_t alpha) {
    for (int i = 0; i < n; ++i, t.u += t.du, t.v += t.dv) {
        const uint32_t* p = t.pix + (t.v >> 16) * t.stride + (t.u >> 16);
        dst[i] = over(dst[i], shade(bilinear(p, p + t.stride, uint32_t(t.u >> 8) & 0xFF, uint32_t(t.v >> 8) & 0xFF), tinted, color, alpha));
    }
}

// The same filter in two passes, for art that is scaled but not turned: each texel row is
// filtered along the columns once (column i mixes texels idx[i] and idx[i] + 1 of the row by
// weight w[4 * i], the weight written four times), and two such rows are then mixed by the
// row weight. lerp256 of two lerp256 rows is bilinear() exactly.
inline void filterColumnsPlain(uint32_t* out, const uint32_t* row, const uint32_t* idx, const uint16_t* w, int n) {
    for (int i = 0; i < n; ++i) out[i] = lerp256(row[idx[i]], row[idx[i] + 1], w[4 * i]);
}
inline void mixRowsOverPlain(uint32_t* dst, const uint32_t* top, const uint32_t* bottom, uint32_t fv, int n, bool tinted,
                             uint32_t color, uint32_t alpha) {
    for (int i = 0; i < n; ++i) dst[i] = over(dst[i], shade(lerp256(top[i], bottom[i], fv), tinted, color, alpha));
}

#ifdef RT_PIXEL_SSE2
namespace sse2 {

// Two pixels in 16-bit lanes: (a * (256 - w) + b * w + 128) >> 8, w per lane.
inline __m128i lerpLanes(__m128i a, __m128i b, __m128i w) {
    const __m128i c256 = _mm_set1_epi16(256), c128 = _mm_set1_epi16(128);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(c256, w)), _mm_mullo_epi16(b, w));
    return _mm_srli_epi16(_mm_add_epi16(x, c128), 8);
}

// x / 255 rounded, per 16-bit lane (x at most 255 * 255).
inline __m128i div255(__m128i x) { return div255Rounded(_mm_add_epi16(x, _mm_set1_epi16(128))); }

// Each pixel's alpha lane copied into its four lanes.
inline __m128i alphaLanes(__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Tint and fade of two pixels in 16-bit lanes.
inline __m128i shadeLanes(__m128i s, bool tinted, __m128i color, __m128i alpha, bool faded) {
    if (tinted) s = div255(_mm_mullo_epi16(color, alphaLanes(s)));
    if (faded) s = _mm_srli_epi16(_mm_mullo_epi16(s, alpha), 8);
    return s;
}

// "over" of two source pixels on two target pixels, in 16-bit lanes.
inline __m128i overLanes(__m128i d, __m128i s) {
    __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), alphaLanes(s));
    return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, k)));
}

// Four shaded source pixels (two registers of 16-bit lanes) over dst[0..3]; all four opaque
// replace the target and all four clear leave it, without reading it. Faded pixels are never
// opaque, and faded art is seldom clear where it is drawn: no need to look.
inline void putFour(uint32_t* dst, __m128i lo, __m128i hi, bool faded) {
    const __m128i zero = _mm_setzero_si128();
    if (!faded) {
        __m128i s = _mm_packus_epi16(lo, hi);
        if (allOpaque(s)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) return;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    lo = overLanes(_mm_unpacklo_epi8(d, zero), lo);
    hi = overLanes(_mm_unpackhi_epi8(d, zero), hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}

}  // namespace sse2
#endif

#ifdef RT_PIXEL_SSE2
namespace sse2 {
// Calls body(tinted, faded) with the two as compile-time constants, so that each of the four
// looks has a loop of its own with no test inside.
template <class Body>
[[gnu::always_inline]] inline auto byLook(bool tinted, bool faded, Body&& body) {
    using T = std::true_type;
    using F = std::false_type;
    return tinted ? (faded ? body(T{}, T{}) : body(T{}, F{})) : (faded ? body(F{}, T{}) : body(F{}, F{}));
}

template <bool Tinted, bool Faded>
[[gnu::noinline]] int shadeOverFours(uint32_t* dst, const uint32_t* src, int n, uint32_t color, uint32_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero), a = _mm_set1_epi16(short(alpha));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        putFour(dst + i, shadeLanes(_mm_unpacklo_epi8(s, zero), Tinted, c, a, Faded), shadeLanes(_mm_unpackhi_epi8(s, zero), Tinted, c, a, Faded),
                Faded);
    }
    return i;
}
}  // namespace sse2
#endif

// Vector forms of the two rows above, four pixels a step; the same numbers.
inline void shadeOverRow(uint32_t* dst, const uint32_t* src, int n, bool tinted, uint32_t color, uint32_t alpha) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
    if (n >= 4)
        i = sse2::byLook(tinted, alpha != 256, [&](auto t, auto f) { return sse2::shadeOverFours<decltype(t)::value, decltype(f)::value>(dst, src, n, color, alpha); });
#endif
    shadeOverRowPlain(dst + i, src + i, n - i, tinted, color, alpha);
}

inline void bilinearOverRow(uint32_t* dst, TexelRow t, int n, bool tinted, uint32_t color, uint32_t alpha) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero), a = _mm_set1_epi16(short(alpha));
    const __m128i fv = _mm_set1_epi16(short(t.fv));
    const bool faded = alpha != 256;
    auto pair = [](const uint32_t* row, uint32_t i0, uint32_t i1) {  // [left0 right0 left1 right1]
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i0)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i1)));
    };
    for (; i + 4 <= n; i += 4) {
        uint32_t u0 = t.u, u1 = u0 + t.du, u2 = u1 + t.du, u3 = u2 + t.du;
        t.u = u3 + t.du;
        uint32_t i0 = u0 >> 16, i1 = u1 >> 16, i2 = u2 >> 16, i3 = u3 >> 16;
        // Column weights, each pixel's in its four lanes.
        __m128i w = _mm_set_epi32(int(u3 >> 8 & 0xFF), int(u2 >> 8 & 0xFF), int(u1 >> 8 & 0xFF), int(u0 >> 8 & 0xFF));
        w = _mm_or_si128(w, _mm_slli_epi32(w, 16));
        __m128i wlo = _mm_unpacklo_epi32(w, w), whi = _mm_unpackhi_epi32(w, w);
        __m128i out[2];
        for (int h = 0; h < 2; ++h) {
            const uint32_t ia = h ? i2 : i0, ib = h ? i3 : i1;
            const __m128i wh = h ? whi : wlo;
            __m128i top = pair(t.r0, ia, ib), bottom = pair(t.r1, ia, ib);
            // [left0 left1] and [right0 right1] of each row, then the two pixels.
            __m128i tl = _mm_shuffle_epi32(top, _MM_SHUFFLE(3, 1, 2, 0)), bl = _mm_shuffle_epi32(bottom, _MM_SHUFFLE(3, 1, 2, 0));
            __m128i rowTop = sse2::lerpLanes(_mm_unpacklo_epi8(tl, zero), _mm_unpackhi_epi8(tl, zero), wh);
            __m128i rowBottom = sse2::lerpLanes(_mm_unpacklo_epi8(bl, zero), _mm_unpackhi_epi8(bl, zero), wh);
            out[h] = sse2::shadeLanes(sse2::lerpLanes(rowTop, rowBottom, fv), tinted, c, a, faded);
        }
        sse2::putFour(dst + i, out[0], out[1], faded);
    }
#endif
    bilinearOverRowPlain(dst + i, t, n - i, tinted, color, alpha);
}

#ifdef RT_PIXEL_SSE2
namespace sse2 {
// Columns k and k + 1 of a texel row filtered (see filterColumns), in 16-bit lanes.
[[gnu::always_inline]] inline __m128i columnPair(const uint32_t* row, const uint32_t* idx, const uint16_t* w, int k) {
    const __m128i zero = _mm_setzero_si128();
    __m128i t = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + idx[k])),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + idx[k + 1])));
    t = _mm_shuffle_epi32(t, _MM_SHUFFLE(3, 1, 2, 0));  // [left k, left k+1, right k, right k+1]
    return lerpLanes(_mm_unpacklo_epi8(t, zero), _mm_unpackhi_epi8(t, zero), _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * k)));
}
// Columns k to k + 3, whose texels lie side by side from idx[k]: two loads, no gathering.
[[gnu::always_inline]] inline __m128i columnsSideBySide(const uint32_t* row, const uint32_t* idx, const uint16_t* w, int k) {
    const __m128i zero = _mm_setzero_si128();
    __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + idx[k]));
    __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + idx[k] + 1));
    __m128i lo = lerpLanes(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(right, zero), _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * k)));
    __m128i hi = lerpLanes(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(right, zero), _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * k + 8)));
    return _mm_packus_epi16(lo, hi);
}
}  // namespace sse2
#endif

// Art shown near 1:1 (a scale of 0.9 to 1.1, as a tween passes or a pulse swells) has most
// groups of four columns on four texels side by side; those are read with two loads instead
// of gathered in pairs. At other scales the check alone costs, so it is made only near 1:1,
// in a loop of its own. Not in WebAssembly: there, under node, the mere presence of this
// path made the gathering loop a fifth slower at every other scale.
#if defined(RT_PIXEL_SSE2) && !defined(__wasm_simd128__)
#define RT_PIXEL_NEAR_ONE 1
[[gnu::noinline]] inline int filterColumnsNearOne(uint32_t* out, const uint32_t* row, const uint32_t* idx, const uint16_t* w, int n) {
    int i = 0;
    auto store = [&](int k, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v); };
    // Column indices step by the same whole number or the next: three steps making 3 are
    // three steps of 1, whichever way the art is scaled.
    while (i + 4 <= n) {
        for (; i + 4 <= n && idx[i + 3] - idx[i] == 3; i += 4) store(i, sse2::columnsSideBySide(row, idx, w, i));
        for (; i + 4 <= n && idx[i + 3] - idx[i] != 3; i += 4)
            store(i, _mm_packus_epi16(sse2::columnPair(row, idx, w, i), sse2::columnPair(row, idx, w, i + 2)));
    }
    return i;
}
#endif

inline void filterColumns(uint32_t* out, const uint32_t* row, const uint32_t* idx, const uint16_t* w, int n) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
#ifdef RT_PIXEL_NEAR_ONE
    const int64_t spread = n >= 8 ? int64_t(idx[n - 1]) - int64_t(idx[0]) : 0;
    if (10 * spread >= 9 * int64_t(n - 1) && 10 * spread <= 11 * int64_t(n - 1)) i = filterColumnsNearOne(out, row, idx, w, n);
#endif
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(sse2::columnPair(row, idx, w, i), sse2::columnPair(row, idx, w, i + 2)));
#endif
    filterColumnsPlain(out + i, row, idx + i, w + 4 * i, n - i);
}

inline void mixRowsOver(uint32_t* dst, const uint32_t* top, const uint32_t* bottom, uint32_t fv, int n, bool tinted,
                        uint32_t color, uint32_t alpha) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero), a = _mm_set1_epi16(short(alpha));
    const __m128i wv = _mm_set1_epi16(short(fv));
    const bool faded = alpha != 256;
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
        __m128i lo = sse2::lerpLanes(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero), wv);
        __m128i hi = sse2::lerpLanes(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero), wv);
        sse2::putFour(dst + i, sse2::shadeLanes(lo, tinted, c, a, faded), sse2::shadeLanes(hi, tinted, c, a, faded), faded);
    }
#endif
    mixRowsOverPlain(dst + i, top + i, bottom + i, fv, n - i, tinted, color, alpha);
}

// One target row of scaled art whose texel rows have moved down by one, in one pass: the new
// bottom texel row filtered along the columns (into `bottom`, kept for the rows below) and
// mixed with the kept top row over the target. The same numbers as filterColumns into
// `bottom` and then mixRowsOver; the filtered row is not stored and read back in between.
inline void filterMixRowsOverPlain(uint32_t* dst, const uint32_t* top, uint32_t* bottom, const uint32_t* row, const uint32_t* idx,
                                   const uint16_t* w, uint32_t fv, int n, bool tinted, uint32_t color, uint32_t alpha) {
    filterColumnsPlain(bottom, row, idx, w, n);
    mixRowsOverPlain(dst, top, bottom, fv, n, tinted, color, alpha);
}

#ifdef RT_PIXEL_SSE2
namespace sse2 {
template <bool Tinted, bool Faded>
[[gnu::noinline]] int filterMixFours(uint32_t* dst, const uint32_t* top, uint32_t* bottom, const uint32_t* row, const uint32_t* idx,
                                     const uint16_t* w, uint32_t fv, int n, uint32_t color, uint32_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero), a = _mm_set1_epi16(short(alpha));
    const __m128i wv = _mm_set1_epi16(short(fv));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i lo, hi;  // the bottom row's four filtered pixels, in 16-bit lanes
        const uint32_t* at = row + idx[i];
        const __m128i w01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * i));
        const __m128i w23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * i + 8));
        if (idx[i + 3] - idx[i] == 3) {  // four texels side by side: two loads, no gathering
            __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
            lo = lerpLanes(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(right, zero), w01);
            hi = lerpLanes(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(right, zero), w23);
        } else {
            lo = columnPair(row, idx, w, i);
            hi = columnPair(row, idx, w, i + 2);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bottom + i), _mm_packus_epi16(lo, hi));
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        lo = shadeLanes(lerpLanes(_mm_unpacklo_epi8(t, zero), lo, wv), Tinted, c, a, Faded);
        hi = shadeLanes(lerpLanes(_mm_unpackhi_epi8(t, zero), hi, wv), Tinted, c, a, Faded);
        putFour(dst + i, lo, hi, Faded);
    }
    return i;
}
}  // namespace sse2
#endif

inline void filterMixRowsOver(uint32_t* dst, const uint32_t* top, uint32_t* bottom, const uint32_t* row, const uint32_t* idx,
                              const uint16_t* w, uint32_t fv, int n, bool tinted, uint32_t color, uint32_t alpha) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
    i = sse2::byLook(tinted, alpha != 256,
                     [&](auto t, auto f) { return sse2::filterMixFours<decltype(t)::value, decltype(f)::value>(dst, top, bottom, row, idx, w, fv, n, color, alpha); });
#endif
    filterMixRowsOverPlain(dst + i, top + i, bottom + i, row, idx + i, w + 4 * i, fv, n - i, tinted, color, alpha);
}

#ifdef RT_PIXEL_SSE2
namespace sse2 {
// The look as constants, a loop of its own for each (as shadeOverFours): under node, turned
// art drawn from its page was 2-4% slower in the one loop that tested them at every four pixels.
template <bool Tinted, bool Faded>
[[gnu::noinline]] int bilinearLineFours(uint32_t* dst, TexelLine& t, int n, uint32_t color, uint32_t alpha) {
    int i = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero), a = _mm_set1_epi16(short(alpha));
    auto pair = [](const uint32_t* p, const uint32_t* q) {  // [left p, left q, right p, right q]
        __m128i x = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)));
        return _mm_shuffle_epi32(x, _MM_SHUFFLE(3, 1, 2, 0));
    };
    // The low 32 bits of the four positions, whose second bytes are the weights.
    auto lanes = [](int64_t x, int64_t dx) {
        return _mm_set_epi32(int(uint32_t(x + 3 * dx)), int(uint32_t(x + 2 * dx)), int(uint32_t(x + dx)), int(uint32_t(x)));
    };
    __m128i ul = lanes(t.u, t.du), vl = lanes(t.v, t.dv);
    const __m128i ustep = _mm_set1_epi32(int(uint32_t(4 * t.du))), vstep = _mm_set1_epi32(int(uint32_t(4 * t.dv)));
    const __m128i byte = _mm_set1_epi32(0xFF);
    for (; i + 4 <= n; i += 4) {
        const uint32_t* p[4];
        for (int k = 0; k < 4; ++k, t.u += t.du, t.v += t.dv) p[k] = t.pix + (t.v >> 16) * t.stride + (t.u >> 16);
        __m128i tops[2], bottoms[2];
        for (int h = 0; h < 2; ++h) {
            tops[h] = pair(p[2 * h], p[2 * h + 1]);
            bottoms[h] = pair(p[2 * h] + t.stride, p[2 * h + 1] + t.stride);
        }
        // Weights, each pixel's in its four lanes.
        __m128i wu = _mm_and_si128(_mm_srli_epi32(ul, 8), byte), wv = _mm_and_si128(_mm_srli_epi32(vl, 8), byte);
        ul = _mm_add_epi32(ul, ustep);
        vl = _mm_add_epi32(vl, vstep);
        // Sixteen clear texels filter to four clear pixels, which leave the target as it is:
        // the clear margins of turned art cost a look, not the filter.
        const __m128i any = _mm_or_si128(_mm_or_si128(tops[0], tops[1]), _mm_or_si128(bottoms[0], bottoms[1]));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xFFFF) continue;
        wu = _mm_or_si128(wu, _mm_slli_epi32(wu, 16));
        wv = _mm_or_si128(wv, _mm_slli_epi32(wv, 16));
        const __m128i wus[2] = {_mm_unpacklo_epi32(wu, wu), _mm_unpackhi_epi32(wu, wu)};
        const __m128i wvs[2] = {_mm_unpacklo_epi32(wv, wv), _mm_unpackhi_epi32(wv, wv)};
        __m128i out[2];
        for (int h = 0; h < 2; ++h) {
            __m128i rowTop = lerpLanes(_mm_unpacklo_epi8(tops[h], zero), _mm_unpackhi_epi8(tops[h], zero), wus[h]);
            __m128i rowBottom = lerpLanes(_mm_unpacklo_epi8(bottoms[h], zero), _mm_unpackhi_epi8(bottoms[h], zero), wus[h]);
            out[h] = shadeLanes(lerpLanes(rowTop, rowBottom, wvs[h]), Tinted, c, a, Faded);
        }
        putFour(dst + i, out[0], out[1], Faded);
    }
    return i;
}
}  // namespace sse2
#endif

inline void bilinearLineOverRow(uint32_t* dst, TexelLine t, int n, bool tinted, uint32_t color, uint32_t alpha) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
    i = sse2::byLook(tinted, alpha != 256, [&](auto tt, auto f) { return sse2::bilinearLineFours<decltype(tt)::value, decltype(f)::value>(dst, t, n, color, alpha); });
#endif
    bilinearLineOverRowPlain(dst + i, t, n - i, tinted, color, alpha);
}

}  // namespace rt::px

// Integer pixel arithmetic of the compositor on premultiplied 0xAARRGGBB values: scaling,
// interpolation and "over". Each formula exists once in plain C++ and, where the machine
// has SSE2, once more in vector form that computes exactly the same numbers, so a frame is
// the same on every front end. Tests compare the two on many values.
#pragma once
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define RT_PIXEL_SSE2 1
#endif

namespace rt::px {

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

// dst[i] = over(dst[i], src[i]) for n pixels.
inline void overRow(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#ifdef RT_PIXEL_SSE2
    const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i k = _mm_sub_epi32(c255, _mm_srli_epi32(s, 24));
        k = _mm_or_si128(k, _mm_slli_epi32(k, 16));
        __m128i klo = _mm_unpacklo_epi32(k, k), khi = _mm_unpackhi_epi32(k, k);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), klo), c128);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), khi), c128);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(s, _mm_packus_epi16(lo, hi)));
    }
#endif
    for (; i < n; ++i) dst[i] = over(dst[i], src[i]);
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

}  // namespace rt::px

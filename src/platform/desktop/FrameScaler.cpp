// Two passes: each frame row a window row needs is scaled across once (each window pixel
// mixes the two frame columns it falls between), then each window row mixes the two scaled
// rows it falls between. Each mix is
// (a * (256 - w) + b * w + 128) >> 8 per channel, in the vector form and the plain one alike.
#include "platform/desktop/FrameScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {

namespace {
constexpr uint32_t Opaque = 0xff000000u;

inline uint32_t mix(uint32_t a, uint32_t b, int w) {
    const uint32_t iw = uint32_t(256 - w), uw = uint32_t(w);
    const uint32_t rb = ((a & 0x00ff00ffu) * iw + (b & 0x00ff00ffu) * uw + 0x00800080u) >> 8;
    const uint32_t ag = (((a >> 8) & 0x00ff00ffu) * iw + ((b >> 8) & 0x00ff00ffu) * uw + 0x00800080u) >> 8;
    return (rb & 0x00ff00ffu) | ((ag & 0x00ff00ffu) << 8);
}
}  // namespace

std::vector<FrameScaler::Tap> FrameScaler::taps(int src, int dst) {
    std::vector<Tap> out(size_t(std::max(dst, 0)));
    for (int i = 0; i < dst; ++i) {
        // The window pixel's centre in frame pixels, less half a pixel, in 256ths.
        long long t = (2LL * i + 1) * src * 256 / (2LL * dst) - 128;
        if (t < 0) t = 0;
        Tap tap{int(t >> 8), int(t & 255)};
        if (tap.at >= src - 1) tap = {src - 1, 0};
        out[size_t(i)] = tap;
    }
    return out;
}

void FrameScaler::resize(int srcW, int srcH, int dstW, int dstH) {
    if (srcW == m_srcW && srcH == m_srcH && dstW == m_dstW && dstH == m_dstH) return;
    m_srcW = srcW;
    m_srcH = srcH;
    m_dstW = dstW;
    m_dstH = dstH;
    m_cols = taps(srcW, dstW);
    m_rows = taps(srcH, dstH);
    for (auto& row : m_across) row.assign(size_t(std::max(dstW, 0)), 0);
    m_colWeights.assign(size_t(std::max(dstW, 0)) * 8, 0);
    for (size_t i = 0; i < m_cols.size(); ++i)
        for (size_t c = 0; c < 4; ++c) {
            m_colWeights[i * 8 + c] = uint16_t(256 - m_cols[i].weight);
            m_colWeights[i * 8 + 4 + c] = uint16_t(m_cols[i].weight);
        }
}

PixelSpan FrameScaler::affected(const Rect& changed) const {
    auto range = [](const std::vector<Tap>& taps, int size, double from, double to, int& lo, int& hi) {
        const int s0 = std::max(0, int(std::floor(from))), s1 = std::min(size, int(std::ceil(to)));
        lo = hi = 0;
        if (s1 <= s0) return;
        // Both ends of a window pixel's taps only grow along the row.
        auto first = std::partition_point(taps.begin(), taps.end(), [s0](const Tap& t) { return t.at + (t.weight ? 1 : 0) < s0; });
        auto last = std::partition_point(first, taps.end(), [s1](const Tap& t) { return t.at <= s1 - 1; });
        const int i = int(first - taps.begin()), j = int(last - taps.begin());
        lo = i;
        hi = j;
    };
    PixelSpan s;
    range(m_cols, m_srcW, changed.x, changed.right(), s.x0, s.x1);
    range(m_rows, m_srcH, changed.y, changed.bottom(), s.y0, s.y1);
    return s;
}

// One frame row scaled across the window columns [x0, x1) into out.
void FrameScaler::scaleRow(const uint32_t* row, uint32_t* out, int x0, int x1) const {
    if (m_srcW == m_dstW) {
        std::copy(row + x0, row + x1, out + x0);
        return;
    }
    // Past `edge` the last frame column is read alone: there is no next column to load beside it.
    int edge = x0;
    while (edge < x1 && m_cols[size_t(edge)].at < m_srcW - 1) ++edge;
    int x = x0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i* weights = reinterpret_cast<const __m128i*>(m_colWeights.data());
    auto two = [&](int at) {
        // One load brings a column and the next one: both taps of a window pixel.
        const int a0 = m_cols[size_t(at)].at, a1 = m_cols[size_t(at + 1)].at;
        const __m128i p0 = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a0)), zero), _mm_loadu_si128(weights + at));
        const __m128i p1 = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a1)), zero), _mm_loadu_si128(weights + at + 1));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p0, p1), _mm_unpackhi_epi64(p0, p1)), half), 8);
    };
    for (; x + 4 <= edge; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(two(x), two(x + 2)));
#endif
    for (; x < edge; ++x) out[x] = mix(row[m_cols[size_t(x)].at], row[m_cols[size_t(x)].at + 1], m_cols[size_t(x)].weight);
    for (; x < x1; ++x) out[x] = row[m_srcW - 1];
}

void FrameScaler::scale(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, PixelSpan area) {
    area.x0 = std::max(area.x0, 0);
    area.y0 = std::max(area.y0, 0);
    area.x1 = std::min(area.x1, m_dstW);
    area.y1 = std::min(area.y1, m_dstH);
    if (area.isEmpty() || m_srcW <= 0 || m_srcH <= 0) return;
    // Frame rows scaled across, each once: a window row mixes the two it falls between.
    int held[2] = {-1, -1};
    auto across = [&](int srcRow, int keep) -> const uint32_t* {
        for (int i = 0; i < 2; ++i)
            if (held[i] == srcRow) return m_across[size_t(i)].data();
        const int slot = held[0] == keep ? 1 : 0;
        held[slot] = srcRow;
        scaleRow(src + size_t(srcRow) * size_t(srcStride), m_across[size_t(slot)].data(), area.x0, area.x1);
        return m_across[size_t(slot)].data();
    };
    for (int y = area.y0; y < area.y1; ++y) {
        uint32_t* out = dst + size_t(y) * size_t(dstStride);
        const Tap t = m_rows[size_t(y)];
        const uint32_t* a = across(t.at, -1);
        const uint32_t* b = t.weight ? across(t.at + 1, t.at) : a;
        const int w = t.weight;
        int x = area.x0;
#if defined(__SSE2__)
        const __m128i opaque = _mm_set1_epi32(int(Opaque));
        if (w == 0) {
            for (; x + 4 <= area.x1; x += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)), opaque));
        } else {
            const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
            const __m128i wb = _mm_set1_epi16(short(w)), wa = _mm_set1_epi16(short(256 - w));
            for (; x + 4 <= area.x1; x += 4) {
                const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
                const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
                __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa), _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb));
                __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa), _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb));
                lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
                hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
            }
        }
#endif
        for (; x < area.x1; ++x) out[x] = (w ? mix(a[x], b[x], w) : a[x]) | Opaque;
    }
}

}  // namespace rt

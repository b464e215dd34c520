// Bilinear scaling of the stage frame into a window's pixels, one rectangle at a time: each
// window pixel is computed from the frame alone by the same integer formula, so scaling only
// what changed gives exactly the pixels a whole re-scale would (no seams). Knows nothing of
// SDL; the window owns where the pixels go.
#pragma once
#include <cstdint>
#include <vector>

#include "values/Geometry.h"

namespace rt {

struct PixelSpan {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1); empty when x1 <= x0 or y1 <= y0
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
};

class FrameScaler {
public:
    // Frame of srcW x srcH pixels shown as dstW x dstH pixels (pixel centres aligned, edges clamped).
    void resize(int srcW, int srcH, int dstW, int dstH);
    int srcWidth() const { return m_srcW; }
    int srcHeight() const { return m_srcH; }
    int dstWidth() const { return m_dstW; }
    int dstHeight() const { return m_dstH; }

    // The window pixels (relative to the scaled stage's corner) that read any frame pixel of
    // `changed`, a rectangle in frame pixels.
    PixelSpan affected(const Rect& changed) const;
    // Computes the window pixels of `area` (relative to the scaled stage's corner) from the
    // frame; dst points at the stage's corner in the window, rows dstStride pixels apart.
    // Every pixel comes out opaque.
    void scale(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, PixelSpan area);

private:
    struct Tap { int at; int weight; };  // first source index, and the next one's share in 256ths
    static std::vector<Tap> taps(int src, int dst);
    void scaleRow(const uint32_t* row, uint32_t* out, int x0, int x1) const;

    int m_srcW = 0, m_srcH = 0, m_dstW = 0, m_dstH = 0;
    std::vector<Tap> m_cols, m_rows;
    std::vector<uint16_t> m_colWeights;    // per window column: 4 x (256 - w), 4 x w
    std::vector<uint32_t> m_across[2];  // two frame rows scaled across to the window's width
};

}  // namespace rt

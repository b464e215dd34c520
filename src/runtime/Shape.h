// A drawn object without a timeline: a drawing from the library, or a solid rectangle
// (used by fixtures and plain backgrounds).
#pragma once
#include <cmath>
#include <cstdint>

#include "runtime/DisplayObject.h"
#include "runtime/Drawing.h"

namespace rt {

class Shape : public DisplayObject {
public:
    Shape() : DisplayObject(DisplayKind::Shape) {}
    explicit Shape(const Drawing* drawing) : DisplayObject(DisplayKind::Shape), m_drawing(drawing) {}
    Shape(Rect rect, uint32_t color) : DisplayObject(DisplayKind::Shape), m_rect(rect), m_color(color) {}

    const Drawing* drawing() const { return m_drawing; }
    // The art the timeline always shows at `scale` (stage units per unit of the shape, from
    // the library's fixed scales): drawn from the raster made for it where one was.
    void setArtScale(double scale) { m_artScale = scale; }
    // This and drawingFor are asked for every shape of every compose, so they are here, where
    // the compositor's own fast code takes them in: the web build compiles the rest of the
    // runtime for size, where each was a call.
    const Drawing* artDrawing() const {                    // what is drawn at the art scale
        if (!m_drawing || m_artScale <= 0 || m_drawing->prescaled.empty()) return m_drawing;
        const Drawing* d = m_drawing->prescaledFor(m_artScale);
        return d ? d : m_drawing;
    }
    // What to draw through `frameMatrix` (shape to frame pixels): the raster made for that
    // scale where it maps texel to pixel, else the drawing itself (pictures, snapshots).
    const Drawing* drawingFor(const Matrix& frameMatrix) const {
        const Drawing* d = artDrawing();
        if (d == m_drawing) return d;
        const double s = d->pixelScale(), tolerance = 1e-9 * s;
        const Matrix& m = frameMatrix;
        if (m.b == 0 && m.c == 0 && std::abs(m.a - s) < tolerance && std::abs(m.d - s) < tolerance) return d;
        return m_drawing;
    }
    const Rect& rect() const { return m_rect; }            // solid rectangle, when there is no drawing
    uint32_t color() const { return m_color; }             // 0xAARRGGBB of the solid rectangle
    void setDrawing(const Drawing* d) {
        if (d != m_drawing) treeChanged();
        m_drawing = d;
    }
    void setRect(Rect r, uint32_t color) {
        treeChanged();
        m_rect = r;
        m_color = color;
    }

    Rect localBounds() const override;
    bool hitsOwnDrawing(Point local) const override;       // drawn pixels with alpha above zero
    bool hitsOwnDrawingAt(Point stagePoint) const override;

private:
    const Drawing* m_drawing = nullptr;
    double m_artScale = 0;                                 // 0: not shown at one fixed scale
    Rect m_rect;
    uint32_t m_color = 0;
};

}  // namespace rt

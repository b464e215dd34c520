// Bounds and pixel hits of drawn pieces.
#include "runtime/Shape.h"

#include "runtime/Compositor.h"
#include "values/Image.h"

namespace rt {

Rect Shape::localBounds() const {
    if (m_drawing) return m_drawing->placement;
    return Image::alphaOf(m_color) ? m_rect : Rect{};
}

// The pixel the compositor draws there, so a hit never disagrees with what the player sees.
bool Shape::hitsOwnDrawing(Point local) const { return hitsOwnDrawingAt(localToGlobal(local)); }

bool Shape::hitsOwnDrawingAt(Point stagePoint) const {
    const Matrix m = stageMatrix();
    // Nothing is drawn farther than a pixel outside the bounds: most shapes end here.
    Rect b = m.mapRect(localBounds());
    if (!(stagePoint.x >= b.x - 1 && stagePoint.y >= b.y - 1 && stagePoint.x < b.right() + 1 && stagePoint.y < b.bottom() + 1))
        return false;
    return Compositor::drawnAlpha(*this, stagePoint, m) > 0;
}

}  // namespace rt

// Bounds and pixel hits of drawn pieces.
#include "runtime/Shape.h"

#include <algorithm>
#include <cmath>

#include "runtime/Compositor.h"
#include "values/Image.h"

namespace rt {

// The drawing's own placement, whichever raster is drawn: the shape's bounds do not depend on it.
Rect Shape::localBounds() const {
    if (m_drawing) return m_drawing->placement;
    return Image::alphaOf(m_color) ? m_rect : Rect{};
}

// The pixel the compositor draws there, so a hit never disagrees with what the player sees.
bool Shape::hitsOwnDrawing(Point local) const { return hitsOwnDrawingAt(localToGlobal(local)); }

bool Shape::hitsOwnDrawingAt(Point stagePoint) const {
    const Matrix m = stageMatrix();
    // Nothing is drawn farther than a pixel outside the bounds: most shapes end here, and
    // for an unturned shape without the corners mapRect maps.
    const Rect local = localBounds();
    Rect b;
    if (m.b == 0 && m.c == 0 && !local.isEmpty()) {
        const double x0 = m.a * local.x + m.tx, x1 = m.a * local.right() + m.tx;
        const double y0 = m.d * local.y + m.ty, y1 = m.d * local.bottom() + m.ty;
        b = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    } else {
        b = m.mapRect(local);
    }
    if (!(stagePoint.x >= b.x - 1 && stagePoint.y >= b.y - 1 && stagePoint.x < b.right() + 1 && stagePoint.y < b.bottom() + 1))
        return false;
    return Compositor::drawnAlpha(*this, stagePoint, m) > 0;
}

}  // namespace rt

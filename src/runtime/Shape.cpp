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
bool Shape::hitsOwnDrawing(Point local) const { return Compositor::drawnAlpha(*this, localToGlobal(local)) > 0; }

}  // namespace rt

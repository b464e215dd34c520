// Bounds and pixel hits of drawn pieces.
#include "runtime/Shape.h"

#include "runtime/Image.h"

namespace rt {

Rect Shape::localBounds() const {
    if (m_drawing) return m_drawing->placement;
    return Image::alphaOf(m_color) ? m_rect : Rect{};
}

bool Shape::hitsOwnDrawing(Point local) const {
    if (m_drawing) return Image::alphaOf(m_drawing->sample(local)) > 0;
    return Image::alphaOf(m_color) > 0 && m_rect.contains(local);
}

}  // namespace rt

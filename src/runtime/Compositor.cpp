// Placeholder compositor: a plain frame until the drawing code lands.
#include "runtime/Compositor.h"

#include "runtime/DisplayObject.h"
#include "runtime/MovieClip.h"

namespace rt {

Compositor::Compositor(int width, int height) : m_frame(width, height, 0xFFFFFFFF) {}

void Compositor::compose(const MovieClip& root) { composeWhole(root); }

void Compositor::composeWhole(const MovieClip&) {
    m_dirty.assign(1, Rect{0, 0, double(m_frame.width), double(m_frame.height)});
}

Image Compositor::snapshot(const DisplayObject&, int width, int height) { return Image(width, height, 0); }

}  // namespace rt

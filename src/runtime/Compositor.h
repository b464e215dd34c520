// Draws the display tree into the stage frame, and a clip's drawing into an image of its own.
#pragma once
#include <vector>

#include "runtime/Geometry.h"
#include "runtime/Image.h"

namespace rt {

class DisplayObject;
class MovieClip;

class Compositor {
public:
    Compositor(int width, int height);

    // Brings the frame up to date with the tree; dirty() then lists what changed.
    void compose(const MovieClip& root);
    void composeWhole(const MovieClip& root);
    const Image& frame() const { return m_frame; }
    const std::vector<Rect>& dirty() const { return m_dirty; }

    // The object's current drawing in its own coordinates, its origin at the image's
    // top-left; drawing left of or above the origin, or beyond the image, is cut off.
    static Image snapshot(const DisplayObject& object, int width, int height);

private:
    Image m_frame;
    std::vector<Rect> m_dirty;
};

}  // namespace rt

// The headless display: a copy of the frame, updated where it changed.
#include "platform/headless/HeadlessDisplay.h"

#include <cstring>

#include "runtime/Report.h"
#include "values/ImageCodec.h"

namespace rt {

// Keeps its own copy of the frame for writePng to save later. A change of size, as with a first
// non-empty frame, copies everything; otherwise only the dirty rectangles are copied, so a change
// the caller leaves out of them stays invisible here.
void HeadlessDisplay::present(const Image& frame, const std::vector<Rect>& dirty) {
    ++m_presented;
    m_dirty = dirty;
    if (m_frame.width != frame.width || m_frame.height != frame.height) {
        m_frame = frame;
        return;
    }
    for (const Rect& r : dirty) {
        // Edges round outward and are clipped to the frame: x from 2.5 to 5.2 copies columns 2 to
        // 5.
        int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
        int x1 = std::min(frame.width, int(std::ceil(r.right()))), y1 = std::min(frame.height, int(std::ceil(r.bottom())));
        // Without the x1 > x0 test a negative width would become a huge size_t.
        for (int y = y0; y < y1 && x1 > x0; ++y)
            std::memcpy(&m_frame.pixels[size_t(y) * size_t(frame.width) + size_t(x0)],
                        &frame.pixels[size_t(y) * size_t(frame.width) + size_t(x0)], size_t(x1 - x0) * 4);
    }
}

bool HeadlessDisplay::writePng(const std::string& path) const {
    if (m_frame.isEmpty()) {
        report("shot " + path + ": nothing has been drawn yet");
        return false;
    }
    if (!writePngFile(path, m_frame)) {
        report("shot " + path + ": the file cannot be written");
        return false;
    }
    return true;
}

}  // namespace rt

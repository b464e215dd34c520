// Display back end without a screen: keeps the last presented frame and the cursor the game
// asked for, and writes the frame as a PNG screenshot.
#pragma once
#include <string>
#include <vector>

#include "platform/DisplayPort.h"

namespace rt {

class HeadlessDisplay : public DisplayPort {
public:
    void present(const Image& frame, const std::vector<Rect>& dirty) override;
    void setCursor(Cursor cursor) override { m_cursor = cursor; }

    const Image& lastFrame() const { return m_frame; }        // empty before the first present
    Cursor cursor() const { return m_cursor; }
    int framesPresented() const { return m_presented; }
    const std::vector<Rect>& lastDirty() const { return m_dirty; }
    // Writes the last frame; false with a message on stderr when there is none or it cannot be written.
    bool writePng(const std::string& path) const;

private:
    Image m_frame;
    std::vector<Rect> m_dirty;
    Cursor m_cursor = Cursor::Arrow;
    int m_presented = 0;
};

}  // namespace rt

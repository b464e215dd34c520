// Web back end of the display port: the stage frame goes into an 800 x 600 canvas kept off
// the page, which is drawn into the visible canvas at the window's device pixel ratio,
// letterboxed to keep the stage's 4:3. Owns the canvas sizing, not the pointer (WebPointer).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/DisplayPort.h"

namespace web {

class WebDisplay : public rt::DisplayPort {
public:
    WebDisplay(int stageWidth, int stageHeight);     // sizes the canvases and follows window resizes

    void present(const rt::Image& frame, const std::vector<rt::Rect>& dirty) override;
    void setCursor(rt::Cursor cursor) override;      // the hand shows as the page's pointer cursor

    uint64_t framesPresented() const { return m_presented; }

private:
    int m_width, m_height;
    std::vector<uint8_t> m_rgba;                     // the frame as the canvas takes it: R, G, B, A bytes
    rt::Cursor m_cursor = rt::Cursor::Arrow;
    uint64_t m_presented = 0;
};

}  // namespace web

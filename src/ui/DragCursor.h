// The tool in the player's hand: a library clip that follows the pointer over a layer (the
// screen), on top of it, never taking the pointer itself (nor its children), so presses and
// hit tests see what lies beneath it. The screen calls follow() from its move handler,
// before it judges where the tool is.
#pragma once
#include <string>

#include "values/Geometry.h"
#include "runtime/MovieClip.h"

namespace ui {

class DragCursor {
public:
    // Makes the symbol and puts it on top of the layer at the pointer, named after the symbol
    // or as asked; a clip already held is dropped first. Null when the library has no such
    // symbol (said).
    rt::MovieClip* pickUp(rt::MovieClip& layer, const std::string& symbol, rt::Point stagePoint,
                          const std::string& instanceName = "");
    void follow(rt::Point stagePoint);          // the clip's origin to the pointer
    void drop();                                // removes the clip; nothing when none is held
    rt::MovieClip* cursor() const { return m_cursor; }
    bool holding() const { return m_cursor != nullptr; }

private:
    rt::MovieClip* m_layer = nullptr;
    rt::MovieClip* m_cursor = nullptr;
};

}  // namespace ui

// The tool in the player's hand: a library clip that follows the pointer over a layer (the
// screen), on top of it, never taking the pointer itself (nor its children), so presses and
// hit tests see what lies beneath it. The screen calls follow() from its move handler,
// before it judges where the tool is.
//
// A tool held still for HintAfterTicks shows the rub hint (the library's RubHint, a hand
// rubbing to and fro) over the place it must rub, beneath the tool; the first move takes the
// hint away. The hint counts nothing: only the screen's moves do.
//
// With holdFree on, a tool picked up by a press stays in the hand after the release, and
// the next tap puts it down: the stage keeps the press held (Stage::holdPress), so the
// screen hears the same moves and the same one release as with the button held down. A tool
// picked up by a press the keys made (the keyboard's focus) is held the same way, whatever
// the setting, and the arrow keys move it (FocusRing).
#pragma once
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"
#include "values/Geometry.h"

namespace ui {

class DragCursor {
public:
    static constexpr int HintAfterTicks = 60;   // two seconds held still
    static constexpr double StillWithin = 1.0;  // a move shorter than this is no move

    static inline bool holdFree = false;        // the player's setting; off: the button is held

    DragCursor() = default;
    DragCursor(const DragCursor&) = delete;
    DragCursor& operator=(const DragCursor&) = delete;
    ~DragCursor();

    // Makes the symbol and puts it on top of the layer at the pointer, named after the symbol
    // or as asked; a clip already held is dropped first. rubPlace is where the rub hint shows
    // (null: no hint). Null when the library has no such symbol (said).
    rt::MovieClip* pickUp(rt::MovieClip& layer, const std::string& symbol, rt::Point stagePoint,
                          const std::string& instanceName = "", const rt::DisplayObject* rubPlace = nullptr);
    void follow(rt::Point stagePoint);          // the clip's origin to the pointer
    void drop();                                // removes the clip and the hint; nothing when none is held
    rt::MovieClip* cursor() const { return m_cursor; }
    bool holding() const { return m_cursor != nullptr; }
    rt::MovieClip* hint() const { return m_hint; }   // the rub hint while it shows, else null
    static rt::MovieClip* inHand();             // the clip of the tool held now, on any screen, or null

private:
    void onTick();
    void showHint();
    void hideHint();

    rt::MovieClip* m_layer = nullptr;
    rt::MovieClip* m_cursor = nullptr;
    rt::MovieClip* m_hint = nullptr;
    const rt::DisplayObject* m_place = nullptr;
    rt::Point m_still;                          // where the pointer rests
    int m_stillTicks = 0;
    rt::ListenerId m_tick = 0;
    bool m_heldPress = false;                    // the stage keeps the picking press held for this clip
};

}  // namespace ui

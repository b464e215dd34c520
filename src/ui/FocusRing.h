// The keyboard's focus: a ring drawn over the button that Enter or Space would press, moved
// by Tab, Shift+Tab and the arrow keys over the buttons of the screen on show, in reading
// order. It is built once on the bindings: every screen has it without a line of its own.
//
// - The buttons are what ScreenBase::buttons() lists on the topmost window that has any (a
//   window over the screen, the exit confirmation, the grown-ups' gate or the held
//   transition, keeps the focus to itself), narrowed to the newest open popup of that screen that has buttons, and of
//   those only the ones a press can reach now.
// - Enter or Space presses the focused button as the pointer would: a move to the point
//   where it takes the pointer, a press and a release there, so bindings, sounds and the
//   act-once rules are the pointer's own.
// - A tool that such a press picks up stays in the hand (DragCursor), held as a hold-free
//   drag; the arrow keys move it CarryStep at a time as pointer moves, and Enter or Space
//   puts it down with a tap. A tool the game puts in the hand by itself (the scan's hand) is
//   moved by the arrows too.
// - Until a key moves it, and after the screen or its popup changes, nothing has the focus;
//   a button that leaves, hides or stops taking the pointer loses it at the next tick, and
//   the next Tab goes on from where it was. A button of the same name that takes the pointer
//   again in the same place of the screen (an album page's button, made anew when its page
//   has turned) gets the ring back, and Enter or Space pressed in the moment between presses
//   nothing and moves the ring nowhere. When a popup or a window over the screen goes,
//   the ring goes back to the button it was on before it came.
// - A carried tool the game puts down itself (its task done) leaves the arrows that keep
//   coming to the rub: they walk nothing until a pause of RubGraceTicks or another key.
// - When the keys go elsewhere (the page around the game takes them), the ring goes; the first
//   key back only shows it again on the button it was on.
// The ring is drawn just above the window of the button it rings: over the whole screen, under
// a fade that covers it. Escape is not the ring's: it stays with the window manager and the front ends.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"
#include "ui/FocusOrder.h"
#include "values/Geometry.h"

namespace rt {
class Stage;
}

namespace ui {

class FocusRing {
public:
    static constexpr double CarryStep = 12;        // stage pixels per arrow press while a tool is carried
    static constexpr int PulseTicks = 48;          // one slow breath of the ring, 1.6 seconds
    static constexpr double Outset = 4;            // the ring's gap around the button's bounds
    static constexpr int RubGraceTicks = 15;       // arrows this close after a carried tool the game put down still rub
    static constexpr int ComeBackTicks = 30;       // a press this soon after the ringed button went waits for it

    explicit FocusRing(rt::Stage& stage);
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    rt::MovieClip* focused();                      // the button with the focus (checked against the screen now), or null
    rt::MovieClip* ringed();                       // the focused button while the ring shows, else null
    std::vector<rt::MovieClip*> order() const;     // the buttons the focus walks now, in reading order
    const rt::DisplayObject* clip() const;         // the drawn ring over the stage, null before the first key
    rt::Rect ringBounds() const { return m_ringAt; }  // what the ring surrounds, empty while it is hidden

    void onKey(rt::Event& e);
    void onKeysAway();
    void onTick();

private:
    class RingClip;
    struct Trap {                                  // where the focus is kept now
        rt::MovieClip* within = nullptr;           // the screen or its popup; null: no screen has buttons
        std::vector<rt::MovieClip*> buttons;       // its bound buttons, shown, in drawing order
    };
    struct Return {                                // a button to go back to when its trap is on top again
        rt::MovieClip* within;
        rt::MovieClip* window;                     // its window and the window's name, for telling
        std::string windowName;                    // whether that window is still there
        rt::MovieClip* button;
    };
    static constexpr size_t MaxReturns = 4;
    Trap trap() const;
    void follow(const Trap& t);
    bool reachable(rt::MovieClip* button) const;
    std::vector<rt::MovieClip*> reachableIn(const Trap& t) const;
    void walk(FocusMove how);
    void press(rt::MovieClip* button);
    void carry(rt::Key key);
    void setFocus(rt::MovieClip* button);
    void lose(bool mayComeBack = true);
    void comeBack(const Trap& t);
    bool waitingForIt() const;
    void draw();
    void ensureClip();

    rt::Stage* m_stage;
    rt::MovieClip* m_focused = nullptr;            // compared with live buttons before any use: never dereferenced stale
    rt::MovieClip* m_within = nullptr;             // the trap the focus was set in
    rt::MovieClip* m_window = nullptr;             // the window of the focused button, and its name
    std::string m_windowName;
    std::vector<Return> m_returns;                 // compared with live clips before any use, like m_focused
    std::optional<rt::Rect> m_left;                // where the button that lost the focus was, in the same trap
    std::string m_focusedPath;                     // the focused button's names below its window
    std::string m_lostPath;                        // the lost one's, while a button so named may take the ring back
    int m_lostAt = 0;                              // m_pulse when it was lost
    rt::Rect m_lastBounds;                         // where the focused button is
    rt::Point m_pointerAfterKeys;                  // where the keys left the pointer
    bool m_carrying = false;                       // the ring is on the tool in the hand
    bool m_rubOutlasts = false;                    // the game put the carried tool down: arrows still rub
    bool m_away = false;                           // the keys are elsewhere: no ring until the next key
    int m_lastArrow = 0;                           // m_pulse at the last arrow key
    RingClip* m_clip = nullptr;
    rt::Rect m_ringAt;
    int m_pulse = 0;
    rt::ListenerId m_key = 0;
    rt::ListenerId m_keysAway = 0;
    rt::ListenerId m_tick = 0;
};

}  // namespace ui

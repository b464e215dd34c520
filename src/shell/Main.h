// The window manager: the root clip of the game. Owns every window (at most one per name),
// runs the frame loop with its five states, broadcasts "update" in the game state, and
// changes windows behind the plain ("Transisi") or the held ("Transisi3") transition.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"

namespace rt {
class Timer;
}
namespace ui {
class FocusRing;
}

class Main : public rt::MovieClip {
public:
    enum class State { STATE_PRELOADER, STATE_GAME, STATE_MENU, STATE_FADEIN, STATE_FADEOUT };

    Main();
    ~Main() override;

    static Main* GetInstance();                          // the live manager, or nullptr
    static inline Main* MainGlobal = nullptr;

    void init();                                         // start-up, run once when attached to the stage

    void ShowWindow(const std::string& name, int position = 0);
    void KillWindow(const std::string& name, bool unsubscribe = true, bool detach = true);
    void changeWindowFromTo(const std::string& from, const std::string& to);

    rt::MovieClip* window(const std::string& name) const;   // the live window of that name, or nullptr
    ui::FocusRing* focus() const { return m_focus.get(); }  // the keyboard's focus over every window
    State state = State::STATE_PRELOADER;
    std::string fromWindow, toWindow;
    static const char* stateName(State s);

    // Called by the manager itself.
    void onEnterFrame();
    void RunStateGame();
    void windowFadeIN();
    void windowFadeOUT();
    void cleanMemory();
    void onKeyDown(rt::Event& e);

private:
    rt::MovieClip* transition(const char* name);         // the fade's clip, shown on first use
    void swapWindows();
    void fadeEnded();
    std::optional<std::pair<std::string, std::string>> m_pending;  // change asked while uncovering
    bool m_pagesHeld = false;                    // swapWindows lets the old screen's pages go itself
    bool m_fadeHeld = false;
    std::map<std::string, rt::MovieClip*> m_windows;     // slot per name ("windowTask" ...), not owning
    std::unique_ptr<rt::Timer> m_memoryTimer;
    std::unique_ptr<ui::FocusRing> m_focus;
    rt::ListenerId m_enterFrame = 0;
    rt::ListenerId m_added = 0;
    rt::ListenerId m_keyDown = 0;
    bool m_initialised = false;
};

// The stage: root of the display tree, the tick, the script queue, pointer dispatch,
// deferred disposal, the clock, timers, the random source and the platform's ports.
//
// One tick (runFrame), in this order:
//   Input       pointer and key events that arrived since the last tick, each dispatched as it came
//   Advance     playing clips move one frame, parents before children
//   EnterFrame  the enter-frame event reaches its listeners
//   Scripts     queued frame scripts run (they also run after each earlier phase)
//   Draw        the compositor brings the frame up to date and the display presents it
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayPort.h"
#include "platform/Platform.h"
#include "runtime/Compositor.h"
#include "runtime/EventDispatcher.h"
#include "values/Geometry.h"
#include "runtime/Library.h"
#include "runtime/Random.h"

namespace rt {

class DisplayObject;
class MovieClip;
class Timer;

enum class FramePhase { Idle, Input, Advance, EnterFrame, Scripts, Draw };

class Stage : public EventDispatcher {
public:
    static constexpr int Width = 800;
    static constexpr int Height = 600;
    static constexpr double FrameRate = 30;

    explicit Stage(Platform platform = {});
    ~Stage() override;
    static Stage* current();                        // the most recently made stage that still lives

    Library& library() { return m_library; }
    const Platform& platform() const { return m_platform; }
    void setPlatform(Platform p) { m_platform = p; }
    MovieClip& root() { return *m_root; }           // the top-level display list
    Random& random() { return m_random; }

    // Creates an object by name: the class registered under it, fed the library symbol of
    // the same name when there is one; else a plain clip of that symbol; else nullptr.
    // Frame-1 children exist before the class's constructor body runs.
    std::unique_ptr<MovieClip> create(const std::string& name);
    bool canCreate(const std::string& name) const;

    // Frame scripts. Queued when a frame is entered, they run once the outermost piece of
    // code in progress (handler, constructor, broadcast) returns, before drawing.
    void queueFrameScript(MovieClip* clip, int frame);
    void runScripts();
    // Brackets game code that may queue scripts; the outermost bracket runs them on exit.
    class CodeScope {
    public:
        explicit CodeScope(Stage& s) : m_stage(s) { ++m_stage.m_codeDepth; }
        ~CodeScope() { if (--m_stage.m_codeDepth == 0) m_stage.runScripts(); }
        CodeScope(const CodeScope&) = delete;
        CodeScope& operator=(const CodeScope&) = delete;
    private:
        Stage& m_stage;
    };

    // Deferred disposal: the object's life ends at the end of the tick in progress.
    void dispose(std::unique_ptr<DisplayObject> object);
    void forget(DisplayObject* object);             // called by a dying object: drop queued work for it

    // Pointer input in stage coordinates, queued until the next tick's input phase.
    void pointerMove(double x, double y);
    void pointerDown(double x, double y);
    void pointerUp(double x, double y);
    // A key press, queued with the pointer events and heard by the stage's keyDown listeners
    // in the input phase, in the order it came among them.
    void keyDown(KeyPress k);
    // The keys went elsewhere (the page around the game took the focus): queued like a key,
    // heard by the stage's keysAway listeners.
    void keysAway();
    // Pointer input the game makes itself while an event is dispatched (the keyboard's focus
    // pressing a button, a carried tool moved by the arrow keys): dispatched at once, exactly
    // as if it had just arrived, its scripts run before the call returns. A press made with
    // byKeys set is one the keys made (pressByKeys while it is dispatched). Tests: FocusRing.*
    void movePointerNow(Point at);
    void pressPointerNow(Point at, bool byKeys = false);
    void releasePointerNow(Point at);
    bool pressByKeys() const { return m_dispatchingPress && m_pressByKeys; }
    Point pointer() const { return m_pointer; }
    bool pointerIsDown() const { return m_pointerDown; }
    // Hold-free presses, for players who cannot hold a button while moving. holdPress(),
    // called while a press is dispatched, keeps that press held past its release: the
    // release is not dispatched, the pressed object keeps the pointer's capture, and moves
    // go where they would with the button down. The next tap puts it down: its press is
    // not dispatched and its release is the release the held press's listeners hear.
    // False (and nothing held) when no press is being dispatched. Tests: HoldFree.*
    bool holdPress();
    // Ends a held press at once, as a release at the pointer (the game put the tool down);
    // the release is dispatched after the event in progress, or at the next tick's input.
    void endHeldPress();
    bool pressHeld() const { return m_held != HeldPress::None; }
    // Topmost mouse-enabled object whose drawing (or hit area) is under a stage point, or nullptr.
    DisplayObject* hitTarget(Point stagePoint) const;
    // Work done before a press is hit-tested (not the put-down tap of a held press): the
    // hit areas of small targets are sized there, on the tree as the player sees it, so a
    // press and its release are judged on the same areas.
    void setBeforePress(std::function<void()> fn) { m_beforePress = std::move(fn); }
    void setCursor(Cursor c);                       // what the game asks for; the hover chain may add the hand
    Cursor cursor() const { return m_cursor; }

    // One tick.
    void runFrame();
    FramePhase phase() const { return m_phase; }
    uint64_t tickCount() const { return m_ticks; }
    double timeMs() const { return double(m_ticks) * 1000.0 / FrameRate; }

    // Enter-frame listeners (the window manager's frame handler is one).
    ListenerId addEnterFrameListener(std::function<void()> fn);
    void removeEnterFrameListener(ListenerId id);

    // Work done at the start of every tick, before input (the sound front's end notices).
    ListenerId addTickStartHook(std::function<void()> fn);
    void removeTickStartHook(ListenerId id);

    // Timers register themselves while running.
    void addTimer(Timer* t);
    void removeTimer(Timer* t);
    size_t timerCount() const { return m_timers.size(); }

    Compositor& compositor() { return m_compositor; }
    void setDrawEnabled(bool v) { m_drawEnabled = v; }

private:
    struct QueuedInput { enum Kind { Move, Down, Up, Key, KeysAway } kind; Point at; KeyPress key{}; };
    struct QueuedScript { MovieClip* clip; int frame; };
    // Holding: the button is still down; Held: released, waiting for the put-down tap;
    // PuttingDown: that tap's press came and went undispatched.
    enum class HeldPress { None, Holding, Held, PuttingDown };

    void dispatchInput(const QueuedInput& in);
    void dispatchDueRelease();
    void bubble(DisplayObject* target, const std::string& type, Point at);
    bool updateHover(DisplayObject* target, Point at);  // whether the hover chain changed (handlers may have run)
    void advanceTree(MovieClip& clip, uint64_t tick);
    void flushDisposals();

    Platform m_platform;
    Library m_library;
    Random m_random;
    Compositor m_compositor;
    std::unique_ptr<MovieClip> m_root;
    std::deque<QueuedScript> m_scripts;
    std::vector<std::unique_ptr<DisplayObject>> m_disposed;
    std::vector<QueuedInput> m_input;
    std::vector<QueuedInput> m_inputNow;            // the input phase's events, taken from m_input
    std::vector<Timer*> m_timers;
    std::vector<MovieClip*> m_advancing;            // the advance phase's walk: each level's children
    std::vector<DisplayObject*> m_bubbling;         // the chains of the events being bubbled
    EventDispatcher m_enterFrame;
    EventDispatcher m_tickStart;
    std::map<std::string, SymbolDef> m_classOnlySymbols;  // one empty frame for classes without a symbol
    std::function<void()> m_beforePress;
    std::vector<DisplayObject*> m_hoverChain;       // target first, then ancestors
    DisplayObject* m_pressTarget = nullptr;
    Point m_pointer;
    bool m_pointerDown = false;
    bool m_dispatchingPress = false;
    bool m_pressByKeys = false;                     // the press being dispatched came from the keys
    HeldPress m_held = HeldPress::None;
    bool m_releaseDue = false;                      // a held press ended by the game: its release waits
    Cursor m_cursor = Cursor::Arrow;
    Cursor m_shownCursor = Cursor::Arrow;
    FramePhase m_phase = FramePhase::Idle;
    uint64_t m_ticks = 0;
    int m_codeDepth = 0;
    bool m_runningScripts = false;
    bool m_drawEnabled = true;
    bool m_tearingDown = false;
    Stage* m_previous = nullptr;
};

}  // namespace rt

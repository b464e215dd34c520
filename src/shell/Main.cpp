// The window manager: window slots, the frame loop by state, and the two fades.
//
// Sections: life and start-up, windows, the frame handler, the fades.
//
// Choices where the game relies on nothing:
// - A change requested while a fade uncovers the screen (after its swap) waits: the running
//   fade ends, then the new change starts. A swap frame that has passed is never waited for.
// - A release of the held transition before it reaches frame 25 is kept: the clip moves on
//   and passes frame 25 without waiting.
// - A change towards a window that cannot be created is ignored, so the screen never goes blank.
// - A transition clip that cannot be created, or has fewer frames than the fade needs, swaps
//   and ends at its last frame instead of stalling the loop.
#include "shell/Main.h"

#include <algorithm>

#include "platform/SystemPort.h"
#include "runtime/AtlasPages.h"
#include "runtime/Report.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"
#include "sound/SoundGame.h"
#include "ui/BaseMovieClip.h"
#include "ui/FocusRing.h"
#include "ui/Layout.h"
#include "ui/UpdateBroadcast.h"
#include "shell/AnalyticsClient.h"
#include "state/DataGame.h"

namespace {
constexpr int PlainSwapFrame = 25, PlainLastFrame = 31;
constexpr int HeldWaitFrame = 25, HeldSwapFrame = 40, HeldLastFrame = 50;
const char* const PlainTransition = "Transisi";
const char* const HeldTransition = "Transisi3";
const auto plainFrames = ui::Layout(PlainTransition).require("", ui::frames(PlainLastFrame));
const ui::Layout Held(HeldTransition);
const auto heldFrames = Held.require("", ui::frames(HeldLastFrame));
const auto bNextStageTiga = Held.require("bNextStageTiga");
}  // namespace

// ---- life and start-up ----------------------------------------------------------------

Main::Main() {
    m_added = addEventListener(rt::Events::Added, [this](rt::Event&) {
        if (isOnStage()) init();
    });
}

Main::~Main() {
    if (rt::Stage* s = rt::Stage::current()) {
        s->removeEnterFrameListener(m_enterFrame);
        s->removeEventListener(m_keyDown);
    }
    if (m_memoryTimer) m_memoryTimer->stop();
    if (MainGlobal == this) MainGlobal = nullptr;
}

Main* Main::GetInstance() { return MainGlobal; }

void Main::init() {
    if (m_initialised) return;
    m_initialised = true;
    removeEventListener(m_added);                          // attachment heard once
    MainGlobal = this;                                     // the single instance
    // Best quality needs nothing here: the compositor always filters bilinearly.
    m_memoryTimer = std::make_unique<rt::Timer>(1000, 0);  // memory reclaimed every second
    m_memoryTimer->addEventListener(rt::Events::Timer, [this](rt::Event&) { cleanMemory(); });
    m_memoryTimer->start();
    ShowWindow("Preloader", 0);                            // the loading screen first
    if (rt::Stage* s = stage()) {                          // the frame handler
        m_enterFrame = s->addEnterFrameListener([this] { onEnterFrame(); });
        m_keyDown = s->addEventListener(rt::Events::KeyDown, [this](rt::Event& e) { onKeyDown(e); });
        m_focus = std::make_unique<ui::FocusRing>(*s);     // Tab, the arrows, Enter and Space
    }
    AnalyticsClient::instance().start(this);               // once, not waited for
}

const char* Main::stateName(State s) {
    switch (s) {
    case State::STATE_PRELOADER: return "STATE_PRELOADER";
    case State::STATE_GAME: return "STATE_GAME";
    case State::STATE_MENU: return "STATE_MENU";
    case State::STATE_FADEIN: return "STATE_FADEIN";
    case State::STATE_FADEOUT: return "STATE_FADEOUT";
    }
    return "?";
}

// Escape asks whether to quit, over whatever screen is up, and Escape again takes the
// question away (showing a shown window removes it). A front end that leaves fullscreen
// on Escape keeps that key to itself.
void Main::onKeyDown(rt::Event& e) {
    if (e.key.key != rt::Key::Escape) return;
    rt::Stage* s = stage();
    if (s) ShowWindow("Confirmation", s->root().numChildren());
}

// ---- windows --------------------------------------------------------------------------

rt::MovieClip* Main::window(const std::string& name) const {
    auto it = m_windows.find(name);
    return it == m_windows.end() ? nullptr : it->second;
}

void Main::ShowWindow(const std::string& name, int position) {
    if (window(name)) {  // showing a shown window takes it away
        KillWindow(name, true, true);
        return;
    }
    rt::Stage* s = rt::Stage::current();
    if (!s) return;
    std::unique_ptr<rt::MovieClip> made = s->create(name);
    if (!made) return;
    made->setName(name);
    rt::MovieClip* w = made.get();
    m_windows[name] = w;
    // A window that leaves the tree by other means frees its slot.
    w->addEventListener(rt::Events::RemovedFromStage, [this, name, w](rt::Event& e) {
        if (e.target == w && window(name) == w) m_windows.erase(name);
    });
    s->root().addChildAt(std::move(made), position);
}

void Main::KillWindow(const std::string& name, bool unsubscribe, bool detach) {
    rt::MovieClip* w = window(name);
    if (!w) return;
    m_windows.erase(name);
    if (unsubscribe)
        if (auto* b = dynamic_cast<BaseMovieClip*>(w)) b->RemoveDispatcher();
    // Whether detached or not, the window's life ends: it is disposed at the end of the tick.
    (void)detach;
    w->removeFromParent();
    // Its pages go now, before the next window decodes its own; what else left the tree
    // goes after the next frame, not after the idle frames.
    if (rt::Stage* s = rt::Stage::current(); s && !m_pagesHeld) rt::AtlasPages::letGoPagesOf(*w, s->root());
    rt::AtlasPages::letGoUnused();
}

void Main::changeWindowFromTo(const std::string& from, const std::string& to) {
    rt::Stage* s = rt::Stage::current();
    if (s && !s->canCreate(to)) {
        rt::report("no window named '" + to + "'; staying on '" + from + "'");
        return;
    }
    if (state == State::STATE_FADEOUT) {
        m_pending = {from, to};
        return;
    }
    fromWindow = from;
    toWindow = to;
    state = State::STATE_FADEIN;
}

// ---- the frame handler ----------------------------------------------------------------

void Main::onEnterFrame() {
    SoundGame::checkDelaySFX();  // first, in every state, fades included
    switch (state) {
    case State::STATE_GAME: RunStateGame(); break;
    case State::STATE_FADEIN: windowFadeIN(); break;
    case State::STATE_FADEOUT: windowFadeOUT(); break;
    case State::STATE_PRELOADER:
    case State::STATE_MENU: break;
    }
}

void Main::RunStateGame() { UpdateBroadcast::send(); }

void Main::cleanMemory() {
    if (rt::Stage* s = rt::Stage::current())
        if (s->platform().system) s->platform().system->reclaimMemory();
}

// ---- the fades ------------------------------------------------------------------------

rt::MovieClip* Main::transition(const char* name) {
    if (rt::MovieClip* t = window(name)) return t;
    rt::Stage* s = rt::Stage::current();
    if (!s) return nullptr;
    ShowWindow(name, std::max(0, s->root().numChildren() - 1));  // just beneath the root clip
    rt::MovieClip* t = window(name);
    if (t) t->stop();  // the fade moves it, one frame per step
    return t;
}

void Main::swapWindows() {
    // The screen left lives to the end of the tick; its pages go once the next screen is in
    // the tree, so the pages both draw with stay decoded.
    rt::MovieClip* gone = window(fromWindow);
    m_pagesHeld = true;
    KillWindow(fromWindow, true, true);
    m_pagesHeld = false;
    ShowWindow(toWindow, 0);
    if (rt::Stage* s = rt::Stage::current(); s && gone) rt::AtlasPages::letGoPagesOf(*gone, s->root());
    state = State::STATE_FADEOUT;
}

void Main::windowFadeIN() {
    // The kind of transition is latched when the fade shows its clip.
    if (!window(PlainTransition) && !window(HeldTransition)) m_fadeHeld = DataGame::cekTransisi;
    if (!m_fadeHeld) {
        rt::MovieClip* t = transition(PlainTransition);
        if (!t) { swapWindows(); fadeEnded(); return; }
        if (t->currentFrame() >= std::min(PlainSwapFrame, t->totalFrames())) { swapWindows(); return; }
        t->nextFrame();
        return;
    }
    rt::MovieClip* t = transition(HeldTransition);
    if (!t) { swapWindows(); fadeEnded(); return; }
    bool released = DataGame::cekTransisiFadeOut;
    int f = t->currentFrame();
    if (f < HeldWaitFrame || (f <= HeldSwapFrame - 1 && released)) t->nextFrame();
    int swapAt = std::min(HeldSwapFrame, t->totalFrames());
    if (t->currentFrame() >= swapAt && released) swapWindows();
}

void Main::windowFadeOUT() {
    bool held = m_fadeHeld;
    rt::MovieClip* t = window(held ? HeldTransition : PlainTransition);
    if (!t) { fadeEnded(); return; }
    t->nextFrame();
    int last = std::min(held ? HeldLastFrame : PlainLastFrame, t->totalFrames());
    if (t->currentFrame() >= last) fadeEnded();
}

void Main::fadeEnded() {
    bool held = m_fadeHeld;
    KillWindow(held ? HeldTransition : PlainTransition, true, true);
    state = toWindow == "Task" ? State::STATE_MENU : State::STATE_GAME;
    if (held) {
        DataGame::cekTransisi = false;
        DataGame::cekTransisiFadeOut = false;
    }
    m_fadeHeld = false;
    if (m_pending) {
        auto [from, to] = *m_pending;
        m_pending.reset();
        changeWindowFromTo(from, to);
    }
}

// The tick and everything it walks: script queue, pointer dispatch, disposal, timers.
//
// Sections: life and creation, the tick (runFrame), scripts, pointer input, disposal.
#include "runtime/Stage.h"

#include <algorithm>

#include "platform/AudioPort.h"
#include "runtime/ClassRegistry.h"
#include "runtime/MovieClip.h"
#include "runtime/Timer.h"

namespace rt {

namespace {
Stage* g_current = nullptr;
}

// ---- life and creation --------------------------------------------------------------

Stage::Stage(Platform platform) : m_platform(platform), m_compositor(Width, Height) {
    m_previous = g_current;
    g_current = this;
    DisplayObject::treeChanged();
    DisplayObject::stageChanged();  // stage matrices end at the current stage's root
    m_root = std::make_unique<MovieClip>(nullptr);
    m_root->setName("root");
    m_scripts.clear();  // the root's frame 1 has nothing to run
}

Stage::~Stage() {
    m_tearingDown = true;
    m_root.reset();
    m_disposed.clear();
    for (Timer* t : m_timers) t->stop();
    g_current = m_previous;
    DisplayObject::treeChanged();
    DisplayObject::stageChanged();
}

Stage* Stage::current() { return g_current; }

bool Stage::canCreate(const std::string& name) const {
    return ClassRegistry::instance().has(name) || m_library.symbol(name) != nullptr;
}

std::unique_ptr<MovieClip> Stage::create(const std::string& name) {
    const ClassRegistry::Factory* factory = ClassRegistry::instance().find(name);
    const SymbolDef* def = m_library.symbol(name);
    // A symbol may borrow the behaviour of a class registered under another name (class=).
    if (!factory && def && !def->className.empty()) factory = ClassRegistry::instance().find(def->className);
    if (!factory && !def) return nullptr;
    if (!def) {
        SymbolDef& synthetic = m_classOnlySymbols[name];
        synthetic.name = name;
        def = &synthetic;
    }
    CodeScope scope(*this);
    const SymbolDef* outer = MovieClip::s_pendingSymbol;
    MovieClip::s_pendingSymbol = def;
    std::unique_ptr<MovieClip> clip = factory ? (*factory)() : std::make_unique<MovieClip>();
    MovieClip::s_pendingSymbol = outer;
    return clip;
}

// ---- the tick -----------------------------------------------------------------------

// One tick. Each phase says what it guarantees and which test pins it.
void Stage::runFrame() {
    ++m_ticks;

    // Input: sounds that ended and timers that came due are told first (SoundManager's end
    // notices, the window manager's memory timer: TickAndEventsTest.TimerRepeatsOnTheStageClock);
    // then each pointer and key event that arrived since the last tick is dispatched in its order,
    // its frame scripts run right after it (TickAndEventsTest.OneTickRunsInput...).
    m_phase = FramePhase::Input;
    {
        CodeScope scope(*this);
        Event start{"tickStart"};
        m_tickStart.dispatchEvent(start);
        std::vector<Timer*> timers = m_timers;
        for (Timer* t : timers)
            if (std::find(m_timers.begin(), m_timers.end(), t) != m_timers.end()) t->poll(timeMs());
    }
    dispatchDueRelease();
    // What arrives meanwhile waits for the next tick; the two buffers trade places, so
    // neither is allocated again.
    m_inputNow.swap(m_input);
    for (const QueuedInput& in : m_inputNow) {
        CodeScope scope(*this);  // each event's scripts run right after it
        dispatchInput(in);
        dispatchDueRelease();
    }
    m_inputNow.clear();

    // Advance: playing clips move one frame, parents before children, wrapping at the end;
    // a child made by this advance starts on frame 1 and moves from the next tick
    // (TickAndEventsTest.PlayingClipsWrapAndNewChildrenWaitATick, TimelineTest.ChildrenFollow...).
    m_phase = FramePhase::Advance;
    advanceTree(*m_root, m_ticks);

    // EnterFrame: the window manager's frame handler (sound tick, then the "update"
    // broadcast or a fade step: WindowManagerTest); scripts it queues run when it returns.
    m_phase = FramePhase::EnterFrame;
    {
        CodeScope scope(*this);
        Event e{Events::EnterFrame};
        m_enterFrame.dispatchEvent(e);
    }

    // Scripts: frame scripts queued by the advance, parents before children, and any they
    // queue in turn, all before drawing (TimelineTest.ScriptsRunAfterTheCodeThatQueuedThem).
    m_phase = FramePhase::Scripts;
    runScripts();

    // Draw: the compositor redraws what changed and the display presents it; the audio clock
    // moves on by one tick; objects removed during the tick end their lives last
    // (TickAndEventsTest.AHandlerMayRemoveItsOwnClip).
    m_phase = FramePhase::Draw;
    if (m_drawEnabled && m_platform.display) {
        m_compositor.compose(*m_root);
        m_platform.display->present(m_compositor.frame(), m_compositor.dirty());
    }
    if (m_platform.audio) m_platform.audio->advance(1000.0 / FrameRate);
    m_library.endFrame();  // samples nothing has played for a while are let go

    flushDisposals();
    m_phase = FramePhase::Idle;
}

void Stage::advanceTree(MovieClip& clip, uint64_t tick) {
    if (&clip != m_root.get() && clip.m_bornInAdvanceOfTick != tick + 1) clip.advanceTimeline();
    // Children made by this advance start on their first frame and move from the next tick.
    // The children as they stand now, kept on one stack the whole walk shares (indices, not
    // iterators: deeper levels push onto it), so a tick allocates nothing here.
    const size_t begin = m_advancing.size();
    for (const auto& c : clip.m_children)
        if (c->kind() == DisplayKind::Clip) m_advancing.push_back(static_cast<MovieClip*>(c.get()));
    const size_t end = m_advancing.size();
    for (size_t i = begin; i < end; ++i) {
        MovieClip* k = m_advancing[i];
        if (k->parent() != &clip) continue;  // removed meanwhile
        if (k->m_bornInAdvanceOfTick == tick + 1) continue;
        advanceTree(*k, tick);
    }
    m_advancing.resize(begin);
}

ListenerId Stage::addEnterFrameListener(std::function<void()> fn) {
    return m_enterFrame.addEventListener(Events::EnterFrame, [fn = std::move(fn)](Event&) { fn(); });
}

void Stage::removeEnterFrameListener(ListenerId id) { m_enterFrame.removeEventListener(id); }

ListenerId Stage::addTickStartHook(std::function<void()> fn) {
    return m_tickStart.addEventListener("tickStart", [fn = std::move(fn)](Event&) { fn(); });
}

void Stage::removeTickStartHook(ListenerId id) { m_tickStart.removeEventListener(id); }

void Stage::addTimer(Timer* t) {
    if (std::find(m_timers.begin(), m_timers.end(), t) == m_timers.end()) m_timers.push_back(t);
}

void Stage::removeTimer(Timer* t) { std::erase(m_timers, t); }

// ---- scripts ------------------------------------------------------------------------

void Stage::queueFrameScript(MovieClip* clip, int frame) { m_scripts.push_back({clip, frame}); }

void Stage::runScripts() {
    if (m_runningScripts) return;  // scripts queued by scripts join the loop below
    m_runningScripts = true;
    ++m_codeDepth;
    while (!m_scripts.empty()) {
        QueuedScript q = m_scripts.front();
        m_scripts.pop_front();
        // A clip that has moved on since runs the script of the frame it is on, when that one is queued.
        if (q.clip->currentFrame() != q.frame) continue;
        q.clip->runFrameScript(q.frame);
    }
    --m_codeDepth;
    m_runningScripts = false;
}

// ---- pointer input ------------------------------------------------------------------

void Stage::pointerMove(double x, double y) { m_input.push_back({QueuedInput::Move, {x, y}}); }
void Stage::pointerDown(double x, double y) { m_input.push_back({QueuedInput::Down, {x, y}}); }
void Stage::pointerUp(double x, double y) { m_input.push_back({QueuedInput::Up, {x, y}}); }
void Stage::keyDown(KeyPress k) { m_input.push_back({QueuedInput::Key, m_pointer, k}); }
void Stage::keysAway() { m_input.push_back({QueuedInput::KeysAway, m_pointer}); }

void Stage::movePointerNow(Point at) {
    CodeScope scope(*this);
    dispatchInput({QueuedInput::Move, at});
    dispatchDueRelease();
}

void Stage::pressPointerNow(Point at, bool byKeys) {
    CodeScope scope(*this);
    const bool outer = m_pressByKeys;
    m_pressByKeys = byKeys;
    dispatchInput({QueuedInput::Down, at});
    m_pressByKeys = outer;
    dispatchDueRelease();
}

void Stage::releasePointerNow(Point at) {
    CodeScope scope(*this);
    dispatchInput({QueuedInput::Up, at});
    dispatchDueRelease();
}

namespace {

bool subtreeDrawsAt(const DisplayObject& o, Point stagePoint) {
    if (!o.visible()) return false;
    if (o.kind() != DisplayKind::Clip) return o.hitsOwnDrawingAt(stagePoint);
    auto& mc = static_cast<const MovieClip&>(o);
    for (int i = mc.numChildren() - 1; i >= 0; --i)
        if (subtreeDrawsAt(*mc.getChildAt(i), stagePoint)) return true;
    return mc.hitAreaHas(stagePoint);
}

// The topmost clip that takes the pointer at a point. A drawing belongs to the clip that
// holds it; a hit on a drawing of a clip that is not mouse-enabled passes to what lies beneath.
DisplayObject* findTarget(MovieClip& clip, Point p) {
    for (int i = clip.numChildren() - 1; i >= 0; --i) {
        DisplayObject* c = clip.getChildAt(i);
        if (!c->visible()) continue;
        if (c->kind() == DisplayKind::Clip) {
            auto* mc = static_cast<MovieClip*>(c);
            if (!mc->mouseChildren()) {
                if (mc->mouseEnabled() && subtreeDrawsAt(*mc, p)) return mc;
                continue;
            }
            if (DisplayObject* t = findTarget(*mc, p)) return t;
        } else if (clip.mouseEnabled() && c->hitsOwnDrawingAt(p)) {
            return &clip;
        }
    }
    // The hit area lies beneath the clip's children, as a clear drawing of its own would.
    return clip.mouseEnabled() && clip.hitAreaHas(p) ? &clip : nullptr;
}

}  // namespace

DisplayObject* Stage::hitTarget(Point p) const {
    DisplayObject* t = findTarget(*m_root, p);
    return t == m_root.get() ? nullptr : t;
}

void Stage::bubble(DisplayObject* target, const std::string& type, Point at) {
    // The chain as it stood before any listener ran, on a stack that nested dispatches share.
    const size_t begin = m_bubbling.size();
    for (DisplayObject* o = target; o && o != m_root.get(); o = o->parent()) m_bubbling.push_back(o);
    const size_t end = m_bubbling.size();
    for (size_t i = begin; i < end; ++i) {
        DisplayObject* o = m_bubbling[i];
        Event e{type, target, o, at};
        o->dispatchEvent(e);
        if (e.propagationStopped) break;
    }
    m_bubbling.resize(begin);
}

bool Stage::updateHover(DisplayObject* target, Point at) {
    // Still over the same chain (a pointer moving within one button): nobody to tell.
    size_t same = 0;
    const DisplayObject* o = target;
    for (; o && o != m_root.get() && same < m_hoverChain.size() && m_hoverChain[same] == o; o = o->parent()) ++same;
    if (same == m_hoverChain.size() && (!o || o == m_root.get())) return false;
    std::vector<DisplayObject*> chain;
    for (DisplayObject* o = target; o && o != m_root.get(); o = o->parent()) chain.push_back(o);
    std::vector<DisplayObject*> left, entered;
    for (DisplayObject* o : m_hoverChain)
        if (std::find(chain.begin(), chain.end(), o) == chain.end()) left.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (std::find(m_hoverChain.begin(), m_hoverChain.end(), *it) == m_hoverChain.end()) entered.push_back(*it);
    m_hoverChain = chain;
    for (DisplayObject* o : left) {
        if (std::find(m_hoverChain.begin(), m_hoverChain.end(), o) != m_hoverChain.end()) continue;
        Event e{Events::MouseOut, o, o, at};
        o->dispatchEvent(e);
    }
    for (DisplayObject* o : entered) {
        if (std::find(m_hoverChain.begin(), m_hoverChain.end(), o) == m_hoverChain.end()) continue;  // gone meanwhile
        Event e{Events::MouseOver, o, o, at};
        o->dispatchEvent(e);
    }
    return true;
}

void Stage::dispatchInput(const QueuedInput& in) {
    if (in.kind == QueuedInput::Key || in.kind == QueuedInput::KeysAway) {
        // Keys go to the stage's own listeners: nothing is under a key to hit or bubble from.
        Event e{in.kind == QueuedInput::Key ? Events::KeyDown : Events::KeysAway, nullptr, nullptr, m_pointer};
        e.key = in.key;
        dispatchEvent(e);
        return;
    }
    m_pointer = in.at;
    if (in.kind == QueuedInput::Down && m_held != HeldPress::Held && m_beforePress) m_beforePress();
    DisplayObject* target = hitTarget(in.at);
    if (updateHover(target, in.at)) target = hitTarget(in.at);  // a hover handler may have changed the tree
    // A press captures the pointer: until the release, moves and the release itself go to
    // the pressed object and bubble from it, wherever the pointer is (a dragged tool keeps
    // hearing the pointer over other clips and outside the stage). Tests: PointerCapture.*
    switch (in.kind) {
    case QueuedInput::Move:
        if (DisplayObject* to = m_pressTarget ? m_pressTarget : target) bubble(to, Events::MouseMove, in.at);
        break;
    case QueuedInput::Down:
        m_pointerDown = true;
        if (m_held == HeldPress::Held) {
            m_held = HeldPress::PuttingDown;
            break;
        }
        m_pressTarget = target;
        m_dispatchingPress = true;
        if (target) bubble(target, Events::MouseDown, in.at);
        m_dispatchingPress = false;
        break;
    case QueuedInput::Up: {
        m_pointerDown = false;
        if (m_held == HeldPress::Holding) {
            m_held = HeldPress::Held;
            break;
        }
        m_held = HeldPress::None;
        DisplayObject* pressed = m_pressTarget;
        if (DisplayObject* to = pressed ? pressed : target) bubble(to, Events::MouseUp, in.at);
        // The release handler may have removed the pressed object (forget() clears it).
        pressed = m_pressTarget;
        m_pressTarget = nullptr;
        target = hitTarget(in.at);
        if (target && target == pressed) bubble(target, Events::Click, in.at);
        break;
    }
    case QueuedInput::Key:
    case QueuedInput::KeysAway: break;
    }
    setCursor(m_cursor);
}

bool Stage::holdPress() {
    if (!m_dispatchingPress) return false;
    m_held = HeldPress::Holding;
    return true;
}

void Stage::endHeldPress() {
    // Still down, the button's own release ends the press as it always does.
    if (m_held == HeldPress::Held || m_held == HeldPress::PuttingDown) m_releaseDue = true;
    m_held = HeldPress::None;
}

void Stage::dispatchDueRelease() {
    if (!m_releaseDue) return;
    m_releaseDue = false;
    CodeScope scope(*this);
    dispatchInput({QueuedInput::Up, m_pointer});
}

void Stage::setCursor(Cursor c) {
    m_cursor = c;
    Cursor shown = c;
    for (DisplayObject* o : m_hoverChain)
        if (o->kind() == DisplayKind::Clip && static_cast<MovieClip*>(o)->useHandCursor()) shown = Cursor::Hand;
    if (shown != m_shownCursor) {
        m_shownCursor = shown;
        if (m_platform.display) m_platform.display->setCursor(shown);
    }
}

// ---- disposal -----------------------------------------------------------------------

void Stage::dispose(std::unique_ptr<DisplayObject> object) {
    if (object) m_disposed.push_back(std::move(object));
}

void Stage::forget(DisplayObject* object) {
    std::erase_if(m_scripts, [object](const QueuedScript& q) { return static_cast<DisplayObject*>(q.clip) == object; });
    // A clip that leaves from under the pointer takes the hand it showed with it.
    if (std::erase(m_hoverChain, object) && !m_tearingDown) setCursor(m_cursor);
    if (m_pressTarget == object) m_pressTarget = nullptr;
}

void Stage::flushDisposals() {
    // Destroying may dispose more (children leaving their parents); loop until quiet.
    while (!m_disposed.empty()) {
        std::vector<std::unique_ptr<DisplayObject>> batch;
        batch.swap(m_disposed);
        batch.clear();
    }
}

}  // namespace rt

// The keyboard's focus: its trap, its walk, its presses, the carried tool and the drawn ring.
//
// Sections: the drawn ring, life, where the focus is kept, keys, the tick.
#include "ui/FocusRing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "runtime/HitPoint.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "ui/Binding.h"
#include "ui/DragCursor.h"
#include "ui/FocusOrder.h"
#include "ui/ScreenBase.h"

namespace ui {

// ---- the drawn ring -------------------------------------------------------------------

namespace {
constexpr uint32_t kDark = 0xFF14213D;           // a deep navy: the ring reads on light art
constexpr uint32_t kLight = 0xFFFFFFFF;          // and white between, on dark art
constexpr uint32_t kCarried = 0xFFFFD23F;        // a tool in the hand is ringed in gold
constexpr double kDarkBand = 2, kLightBand = 4;  // dark, light, dark: 8 pixels in all
constexpr double kBreath = 1.5;                  // how far the ring breathes in and out
constexpr int kBands = 3, kSides = 4;
}  // namespace

// A clip of twelve solid rectangles (three nested frames) that never takes the pointer. It
// lives in the stage's tree, so the tree owns it; the ring only points at it while it lives.
class FocusRing::RingClip : public rt::MovieClip {
public:
    explicit RingClip(FocusRing* owner) : rt::MovieClip(nullptr), m_owner(owner) {
        setName("FocusRing");
        setMouseEnabled(false);
        setMouseChildren(false);
        for (int i = 0; i < kBands * kSides; ++i) m_sides[size_t(i)] = static_cast<rt::Shape*>(addChild(std::make_unique<rt::Shape>()));
    }
    ~RingClip() override {
        if (m_owner) m_owner->m_clip = nullptr;
    }
    void release() { m_owner = nullptr; }

    // The three frames around `inner`, outermost edge `inner` grown by 8.
    void place(const rt::Rect& inner, uint32_t light) {
        const double widths[kBands] = {kDarkBand, kLightBand, kDarkBand};
        const uint32_t colours[kBands] = {kDark, light, kDark};
        double grow = kDarkBand + kLightBand + kDarkBand;
        for (int band = 0; band < kBands; ++band) {
            const double w = widths[band];
            const rt::Rect r{inner.x - grow, inner.y - grow, inner.width + 2 * grow, inner.height + 2 * grow};
            const rt::Rect sides[kSides] = {{r.x, r.y, r.width, w},
                                           {r.x, r.bottom() - w, r.width, w},
                                           {r.x, r.y + w, w, r.height - 2 * w},
                                           {r.right() - w, r.y + w, w, r.height - 2 * w}};
            for (int s = 0; s < kSides; ++s) {
                rt::Shape* shape = m_sides[size_t(band * kSides + s)];
                if (shape->rect() != sides[s] || shape->color() != colours[band]) shape->setRect(sides[s], colours[band]);
            }
            grow -= w;
        }
    }

private:
    FocusRing* m_owner;
    std::array<rt::Shape*, kBands * kSides> m_sides{};
};

// ---- life -----------------------------------------------------------------------------

FocusRing::FocusRing(rt::Stage& stage) : m_stage(&stage) {
    m_key = stage.addEventListener(rt::Events::KeyDown, [this](rt::Event& e) { onKey(e); });
    m_keysAway = stage.addEventListener(rt::Events::KeysAway, [this](rt::Event&) { onKeysAway(); });
    m_tick = stage.addEnterFrameListener([this] { onTick(); });
}

FocusRing::~FocusRing() {
    m_stage->removeEventListener(m_key);
    m_stage->removeEventListener(m_keysAway);
    m_stage->removeEnterFrameListener(m_tick);
    // The clip is the tree's: it may be going with it, so it is only hidden and let go.
    if (m_clip) {
        m_clip->release();
        m_clip->setVisible(false);
    }
}

const rt::DisplayObject* FocusRing::clip() const { return m_clip; }

void FocusRing::ensureClip() {
    if (m_clip) return;
    auto made = std::make_unique<RingClip>(this);
    made->setVisible(false);
    m_clip = static_cast<RingClip*>(m_stage->root().addChild(std::move(made)));
}

// ---- where the focus is kept ----------------------------------------------------------

namespace {
bool isWithin(const rt::DisplayObject* o, const rt::DisplayObject* container) {
    for (; o; o = o->parent())
        if (o == container) return true;
    return false;
}
}  // namespace

FocusRing::Trap FocusRing::trap() const {
    rt::MovieClip& root = m_stage->root();
    for (int i = root.numChildren() - 1; i >= 0; --i) {
        auto* window = dynamic_cast<rt::MovieClip*>(root.getChildAt(i));
        if (!window || window == m_clip || !window->visible()) continue;
        std::vector<rt::MovieClip*> all = ScreenBase::buttonsIn(*window);
        if (all.empty()) continue;
        auto* screen = dynamic_cast<ScreenBase*>(window);
        if (!screen) return {window, all};  // a plain window with a button (the held transition's)
        const auto& popups = screen->popups();
        for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
            rt::MovieClip* p = (*it)->clip();
            if (!p || !p->visible()) continue;
            std::vector<rt::MovieClip*> inside;
            for (rt::MovieClip* b : all)
                if (isWithin(b, p)) inside.push_back(b);
            if (!inside.empty()) return {p, inside};
        }
        return {screen, all};
    }
    return {};
}

bool FocusRing::reachable(rt::MovieClip* button) const { return rt::hitPoint(*m_stage, *button).has_value(); }

std::vector<rt::MovieClip*> FocusRing::reachableIn(const Trap& t) const {
    std::vector<rt::MovieClip*> buttons;
    for (rt::MovieClip* b : t.buttons)
        if (reachable(b)) buttons.push_back(b);
    return buttons;
}

std::vector<rt::MovieClip*> FocusRing::order() const {
    const std::vector<rt::MovieClip*> buttons = reachableIn(trap());
    std::vector<rt::Rect> bounds;
    for (rt::MovieClip* b : buttons) bounds.push_back(b->stageBounds());
    std::vector<rt::MovieClip*> ordered;
    for (size_t i : FocusOrder::readingOrder(bounds)) ordered.push_back(buttons[i]);
    return ordered;
}

rt::MovieClip* FocusRing::focused() {
    if (!m_focused && m_returns.empty() && m_lostPath.empty()) return nullptr;
    const Trap t = trap();
    follow(t);
    if (!m_focused) comeBack(t);
    if (!m_focused) return nullptr;
    if (std::find(t.buttons.begin(), t.buttons.end(), m_focused) == t.buttons.end() || !reachable(m_focused)) {
        lose();
        return nullptr;
    }
    return m_focused;
}

rt::MovieClip* FocusRing::ringed() { return m_away ? nullptr : focused(); }

// Another screen or popup came: the focus starts again on nothing, and the button it was
// on waits for its screen or popup to come back on top (a popup closed, the exit question
// taken away), when the ring goes back to it.
void FocusRing::follow(const Trap& t) {
    if (t.within == m_within) return;
    rt::MovieClip& root = m_stage->root();
    // A window still there: the same clip under the same name (a new window made where a
    // freed one was is another window).
    auto stillThere = [&root](const Return& r) {
        for (int i = 0; i < root.numChildren(); ++i)
            if (root.getChildAt(i) == r.window) return r.window->name() == r.windowName;
        return false;
    };
    std::erase_if(m_returns, [&](const Return& r) { return !stillThere(r); });
    if (m_focused) m_returns.push_back({m_within, m_window, m_windowName, m_focused});
    if (m_returns.size() > MaxReturns) m_returns.erase(m_returns.begin());
    m_focused = nullptr;
    m_left.reset();
    m_lostPath.clear();
    m_within = t.within;
    for (auto r = m_returns.rbegin(); r != m_returns.rend(); ++r) {
        if (r->within != t.within) continue;
        rt::MovieClip* back = r->button;
        m_returns.erase(std::next(r).base());
        if (std::find(t.buttons.begin(), t.buttons.end(), back) != t.buttons.end() && reachable(back)) setFocus(back);
        break;
    }
}

namespace {
// The names from below the window down to the button, joined by dots.
std::string pathBelow(const rt::DisplayObject* button, const rt::DisplayObject* window) {
    std::string path;
    for (const rt::DisplayObject* o = button; o && o != window; o = o->parent()) path = path.empty() ? o->name() : o->name() + "." + path;
    return path;
}
}  // namespace

void FocusRing::setFocus(rt::MovieClip* button) {
    m_focused = button;
    m_left.reset();
    m_lostPath.clear();
    if (!button) return;
    m_lastBounds = button->stageBounds();
    rt::DisplayObject* window = button;
    while (window->parent() && window->parent() != &m_stage->root()) window = window->parent();
    m_window = static_cast<rt::MovieClip*>(window);
    m_windowName = window->name();
    m_focusedPath = pathBelow(button, window);
}

void FocusRing::lose(bool mayComeBack) {
    m_focused = nullptr;
    m_left = m_lastBounds;  // the next move goes on from where the button was
    m_lostPath = mayComeBack ? m_focusedPath : std::string();
    m_lostAt = m_pulse;
}

// The lost button again, or one made anew under its name, in its place and taking the pointer.
void FocusRing::comeBack(const Trap& t) {
    if (m_lostPath.empty() || !m_left) return;
    for (rt::MovieClip* b : t.buttons) {
        const rt::Rect r = b->stageBounds();
        if (!m_left->contains({r.x + r.width / 2, r.y + r.height / 2}) || !reachable(b)) continue;
        rt::DisplayObject* window = b;
        while (window->parent() && window->parent() != &m_stage->root()) window = window->parent();
        if (window != m_window || window->name() != m_windowName || pathBelow(b, window) != m_lostPath) continue;
        setFocus(b);
        return;
    }
}

bool FocusRing::waitingForIt() const { return !m_lostPath.empty() && m_pulse - m_lostAt < ComeBackTicks; }

// ---- keys -----------------------------------------------------------------------------

namespace {
bool isArrow(rt::Key k) { return k == rt::Key::Left || k == rt::Key::Right || k == rt::Key::Up || k == rt::Key::Down; }

FocusMove moveOf(const rt::KeyPress& k) {
    switch (k.key) {
    case rt::Key::Left: return FocusMove::Left;
    case rt::Key::Right: return FocusMove::Right;
    case rt::Key::Up: return FocusMove::Up;
    case rt::Key::Down: return FocusMove::Down;
    default: return k.shift ? FocusMove::Previous : FocusMove::Next;
    }
}
}  // namespace

void FocusRing::onKey(rt::Event& e) {
    const rt::KeyPress k = e.key;
    if (k.key == rt::Key::Escape) return;
    ensureClip();
    // Back from elsewhere: the first key shows where the focus is before any key acts on it.
    const bool back = std::exchange(m_away, false);
    if (back && !DragCursor::inHand() && focused()) {
        draw();
        return;
    }
    // The rub's arrows, held or tapped on after the game took the tool away, walk nothing.
    const bool arrow = isArrow(k.key);
    const bool stillRubbing = arrow && m_rubOutlasts && m_pulse - m_lastArrow < RubGraceTicks;
    if (arrow) m_lastArrow = m_pulse;
    if (stillRubbing) return;
    m_rubOutlasts = false;
    m_pointerAfterKeys = m_stage->pointer();  // where the player's hand left it, the keys go on from
    rt::MovieClip* tool = DragCursor::inHand();
    if (tool && !tool->isOnStage()) tool = nullptr;
    const bool presses = k.key == rt::Key::Enter || k.key == rt::Key::Space;
    if (tool && m_stage->pressHeld()) {
        // A tool in the hand on a held press: the arrows move it, a press puts it down (the
        // hold-free tap), and the focus waits on the button it came from.
        if (isArrow(k.key)) carry(k.key);
        if (presses) {
            const rt::Point at = m_stage->pointer();
            m_stage->pressPointerNow(at, true);
            m_stage->releasePointerNow(at);
            m_pointerAfterKeys = m_stage->pointer();
            m_carrying = false;  // put down by the player: the next arrow walks
        }
        draw();
        return;
    }
    if (tool && isArrow(k.key)) {
        carry(k.key);  // the scan's hand: moved, never put down
        draw();
        return;
    }
    rt::MovieClip* now = focused();
    if (presses && now) {
        press(now);
    } else if (presses && waitingForIt()) {
        // The ringed button is away for a moment (its page turning): the press waits for nothing.
    } else {
        // Nothing focused: any key starts the walk at the first button.
        walk(presses ? FocusMove::Next : moveOf(k));
    }
    draw();
}

void FocusRing::onKeysAway() {
    m_away = true;
    draw();
}

void FocusRing::walk(FocusMove how) {
    const Trap t = trap();
    follow(t);
    const std::vector<rt::MovieClip*> buttons = reachableIn(t);
    if (buttons.empty()) return;
    std::vector<rt::Rect> bounds;
    for (rt::MovieClip* b : buttons) bounds.push_back(b->stageBounds());
    // A button that lost the focus is walked from as if it were still there.
    auto at = std::find(buttons.begin(), buttons.end(), m_focused);
    const bool fromLeft = at == buttons.end() && m_left;
    if (fromLeft) bounds.push_back(*m_left);
    const std::vector<size_t> ordered = FocusOrder::readingOrder(bounds);
    const size_t fromIndex = at != buttons.end() ? size_t(at - buttons.begin()) : bounds.size() - 1;
    std::optional<size_t> from;
    if (at != buttons.end() || fromLeft)
        from = size_t(std::find(ordered.begin(), ordered.end(), fromIndex) - ordered.begin());
    std::optional<size_t> to = FocusOrder::step(bounds, ordered, from, how);
    if (!to || ordered[*to] >= buttons.size()) return;
    setFocus(buttons[ordered[*to]]);
}

void FocusRing::press(rt::MovieClip* button) {
    const std::optional<rt::Point> p = rt::hitPoint(*m_stage, *button);
    if (!p) return;
    m_stage->movePointerNow(*p);
    m_stage->pressPointerNow(*p, true);
    m_stage->releasePointerNow(*p);
    m_pointerAfterKeys = m_stage->pointer();
}

void FocusRing::carry(rt::Key key) {
    rt::Point p = m_stage->pointer();
    switch (key) {
    case rt::Key::Left: p.x -= CarryStep; break;
    case rt::Key::Right: p.x += CarryStep; break;
    case rt::Key::Up: p.y -= CarryStep; break;
    case rt::Key::Down: p.y += CarryStep; break;
    default: return;
    }
    p.x = std::clamp(p.x, 0.0, double(rt::Stage::Width - 1));
    p.y = std::clamp(p.y, 0.0, double(rt::Stage::Height - 1));
    m_stage->movePointerNow(p);
    m_pointerAfterKeys = m_stage->pointer();
    m_carrying = true;
}

// ---- the tick -------------------------------------------------------------------------

void FocusRing::onTick() {
    if (!m_clip) return;  // no key yet: nothing to keep or draw
    ++m_pulse;
    // The pointer moved by the player's hand: the ring makes way for it until the next key.
    if (m_stage->pointer() != m_pointerAfterKeys && (m_focused || m_carrying)) {
        if (m_focused) lose(false);
        m_lostPath.clear();
        m_carrying = false;
        m_pointerAfterKeys = m_stage->pointer();
    }
    draw();
}

void FocusRing::draw() {
    if (!m_clip) return;
    rt::MovieClip* tool = DragCursor::inHand();
    if (!tool || !tool->isOnStage()) {
        if (m_carrying) m_rubOutlasts = true;  // the game put it down while the keys carried it
        tool = nullptr;
        m_carrying = false;
    }
    if (tool && m_stage->pressHeld() && m_pointerAfterKeys == m_stage->pointer()) m_carrying = true;
    rt::MovieClip* button = focused();
    rt::MovieClip* ringed = m_carrying && tool ? tool : button;
    m_ringAt = ringed ? ringed->stageBounds() : rt::Rect{};
    if (button) m_lastBounds = button->stageBounds();
    if (m_away) m_ringAt = {};
    if (m_ringAt.isEmpty()) {
        m_clip->setVisible(false);
        return;
    }
    // Just above the window of what it rings: over all of that screen, beneath whatever
    // covers the screen (a fade's curtain).
    rt::MovieClip& root = m_stage->root();
    rt::DisplayObject* window = ringed;
    while (window->parent() && window->parent() != &root) window = window->parent();
    const int w = root.getChildIndex(window), mine = root.getChildIndex(m_clip);
    if (w >= 0 && mine != w + 1) root.setChildIndex(m_clip, mine < w ? w : w + 1);
    const rt::Rect at = m_ringAt;
    const double breath = Outset + kBreath * std::sin(2 * std::numbers::pi * m_pulse / PulseTicks);
    rt::Rect inner{at.x - breath, at.y - breath, at.width + 2 * breath, at.height + 2 * breath};
    // Kept inside the stage, so a button at the edge still shows all of its ring.
    const double edge = kDarkBand + kLightBand + kDarkBand;
    const double l = std::max(inner.x, edge), t = std::max(inner.y, edge);
    const double r = std::min(inner.right(), rt::Stage::Width - edge), b = std::min(inner.bottom(), rt::Stage::Height - edge);
    inner = {l, t, std::max(1.0, r - l), std::max(1.0, b - t)};
    m_clip->place(inner, m_carrying && tool ? kCarried : kLight);
    m_clip->setVisible(true);
}

}  // namespace ui

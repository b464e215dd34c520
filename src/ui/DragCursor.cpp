// The dragged tool and its rub hint.
#include "ui/DragCursor.h"

#include <cmath>

#include "runtime/Stage.h"
#include "ui/Binding.h"

namespace ui {

namespace {
// Puts a library clip under the pointer and, when given a place to rub, counts still ticks until a
// hint appears there. pickUp clears the previous state through drop; follow then moves the clip
// and restarts the count on a real move. The tick listener and the held press belong to the stage,
// not the layer, so drop and the destructor both give them back.
DragCursor* g_holding = nullptr;  // the drag that picked up last and holds still
}  // namespace

rt::MovieClip* DragCursor::inHand() { return g_holding ? g_holding->m_cursor : nullptr; }

DragCursor::~DragCursor() {
    // Another drag may have picked up since; its claim must stay.
    if (g_holding == this) g_holding = nullptr;
    // The clips go with the layer; only the tick outlives it.
    if (m_tick)
        if (rt::Stage* s = rt::Stage::current()) s->removeEnterFrameListener(m_tick);
    // A screen that leaves with a tool in the hand leaves the next tap free.
    if (m_heldPress)
        if (rt::Stage* s = rt::Stage::current()) s->endHeldPress();
}

rt::MovieClip* DragCursor::pickUp(rt::MovieClip& layer, const std::string& symbol, rt::Point stagePoint,
                                  const std::string& instanceName, const rt::DisplayObject* rubPlace) {
    // Dropping comes before making the new clip, so an unknown symbol leaves the hand empty.
    drop();
    std::unique_ptr<rt::MovieClip> made = makeClip(symbol, instanceName.empty() ? symbol : instanceName);
    if (!made) return nullptr;
    made->setMouseEnabled(false);
    made->setMouseChildren(false);
    m_layer = &layer;
    m_cursor = static_cast<rt::MovieClip*>(layer.addChild(std::move(made)));
    m_place = rubPlace;
    m_still = stagePoint;
    m_stillTicks = 0;
    // m_still already equals this point, so the distance is 0 and follow only places the clip.
    follow(stagePoint);
    if (m_place && !m_tick)
        if (rt::Stage* s = rt::Stage::current()) m_tick = s->addEnterFrameListener([this] { onTick(); });
    if (rt::Stage* stage = rt::Stage::current(); stage && (holdFree || stage->pressByKeys()))
        m_heldPress = stage->holdPress();
    g_holding = this;
    return m_cursor;
}

void DragCursor::follow(rt::Point stagePoint) {
    if (!m_cursor || !m_layer) return;
    rt::Point at = m_layer->globalToLocal(stagePoint);
    m_cursor->setPosition(at.x, at.y);
    // Measured from the last resting point, not the last event, so slow drift adds up: steps of
    // 0.4 along one line stay still at 0.4 and 0.8 and count as a move at 1.2. The clip has
    // followed either way.
    if (std::hypot(stagePoint.x - m_still.x, stagePoint.y - m_still.y) < StillWithin) return;
    m_still = stagePoint;
    m_stillTicks = 0;
    hideHint();
}

void DragCursor::drop() {
    hideHint();
    if (m_tick)
        if (rt::Stage* s = rt::Stage::current()) s->removeEnterFrameListener(m_tick);
    m_tick = 0;
    m_place = nullptr;
    if (g_holding == this) g_holding = nullptr;
    if (!m_cursor) return;
    m_cursor->removeFromParent();
    m_cursor = nullptr;
    m_layer = nullptr;
    if (m_heldPress)
        if (rt::Stage* stage = rt::Stage::current()) stage->endHeldPress();
    m_heldPress = false;
}

void DragCursor::onTick() {
    // The 60th still tick shows the hint. If showHint cannot place it, the count stays past the
    // limit and the next tick tries again.
    if (!m_cursor || m_hint || ++m_stillTicks < HintAfterTicks) return;
    showHint();
}

// Over the middle of the place, beneath the tool, taking no pointer.
void DragCursor::showHint() {
    if (!m_layer || !m_place || !m_place->isOnStage()) return;
    std::unique_ptr<rt::MovieClip> made = makeClip("RubHint", "RubHint");
    if (!made) return;
    made->setMouseEnabled(false);
    made->setMouseChildren(false);
    const rt::Rect r = m_place->stageBounds();
    const rt::Point at = m_layer->globalToLocal({r.x + r.width / 2, r.y + r.height / 2});
    made->setPosition(at.x, at.y);
    made->play();
    const int under = m_layer->getChildIndex(m_cursor);
    // Taking the tool's own index pushes the tool one up: with the tool at 5, the hint gets 5 and
    // the tool 6.
    m_hint = static_cast<rt::MovieClip*>(m_layer->addChildAt(std::move(made), under < 0 ? m_layer->numChildren() : under));
}

void DragCursor::hideHint() {
    if (!m_hint) return;
    m_hint->removeFromParent();
    m_hint = nullptr;
}

}  // namespace ui

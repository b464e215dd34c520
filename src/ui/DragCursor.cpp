// The dragged tool.
#include "ui/DragCursor.h"

#include "runtime/Report.h"
#include "runtime/Stage.h"

namespace ui {

rt::MovieClip* DragCursor::pickUp(rt::MovieClip& layer, const std::string& symbol, rt::Point stagePoint) {
    drop();
    rt::Stage* stage = rt::Stage::current();
    std::unique_ptr<rt::MovieClip> made = stage ? stage->create(symbol) : nullptr;
    if (!made) {
        rt::report("drag: the library has no symbol '" + symbol + "'");
        return nullptr;
    }
    made->setName(symbol);
    made->setMouseEnabled(false);
    made->setMouseChildren(false);
    m_layer = &layer;
    m_cursor = static_cast<rt::MovieClip*>(layer.addChild(std::move(made)));
    follow(stagePoint);
    return m_cursor;
}

void DragCursor::follow(rt::Point stagePoint) {
    if (!m_cursor || !m_layer) return;
    rt::Point at = m_layer->globalToLocal(stagePoint);
    m_cursor->setPosition(at.x, at.y);
}

void DragCursor::drop() {
    if (!m_cursor) return;
    m_cursor->removeFromParent();
    m_cursor = nullptr;
    m_layer = nullptr;
}

}  // namespace ui

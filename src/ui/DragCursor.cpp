// The dragged tool.
#include "ui/DragCursor.h"

#include "ui/Binding.h"

namespace ui {

rt::MovieClip* DragCursor::pickUp(rt::MovieClip& layer, const std::string& symbol, rt::Point stagePoint,
                                  const std::string& instanceName) {
    drop();
    std::unique_ptr<rt::MovieClip> made = makeClip(symbol, instanceName.empty() ? symbol : instanceName);
    if (!made) return nullptr;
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

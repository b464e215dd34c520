// Popups: closing and button binding.
#include "ui/Popup.h"

#include "ui/Binding.h"
#include "ui/ScreenBase.h"

namespace ui {

const std::string& Popup::name() const {
    static const std::string none;
    return m_clip ? m_clip->name() : none;
}

void Popup::close() {
    if (!m_clip) return;
    rt::MovieClip* clip = m_clip;
    m_clip = nullptr;
    clip->removeFromParent();   // its life ends with the tick, so a handler inside it may return safely
    m_owner->popupClosed(*this);
}

void Popup::bindClick(const std::string& path, const rt::ListenerKey& key, std::function<void(Popup&)> handler) {
    if (!m_clip) return;
    auto* button = dynamic_cast<rt::MovieClip*>(path.empty() ? m_clip : m_clip->findByPath(path));
    if (!button) return;
    // The popup object outlives the click that closes it: the handler holds it.
    std::weak_ptr<Popup> self = weak_from_this();
    ui::bindClick(button, key, [self, handler](rt::MovieClip&) {
        if (auto p = self.lock(); p && p->isOpen()) handler(*p);
    });
}

}  // namespace ui

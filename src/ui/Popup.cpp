// Popups: closing and button binding.
#include "ui/Popup.h"

#include "ui/Binding.h"
#include "ui/Layout.h"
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

void Popup::bind(const std::string& path, const rt::ListenerKey& key, std::function<void(Popup&)> handler,
                 Options options) {
    if (!m_clip) return;
    // The popup object outlives the click that closes it: the handler holds it. A closed
    // popup's button does nothing, not even the sound.
    std::weak_ptr<Popup> self = weak_from_this();
    ui::bind(Part<>(path).in(m_clip), key, [self, handler](const Clicked&) { handler(*self.lock()); }, options,
             [self](const Clicked&) {
                 auto p = self.lock();
                 return p && p->isOpen();
             });
}

}  // namespace ui

// Frame hooks and popups of screens.
#include "ui/ScreenBase.h"

#include <algorithm>

#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "ui/Routing.h"

namespace ui {

namespace {
constexpr uint32_t kAlmostClear = 0x01000000;   // takes the pointer, shows nothing
}  // namespace

ScreenBase::ScreenBase() = default;
// Rows added through Screen::route capture the screen's raw pointer, so they must go before a
// later click could call into a destroyed screen.
ScreenBase::~ScreenBase() { Routing::removeRowsOf(this); }

namespace {
// Depth first, a clip before its children. A hidden clip is skipped with its whole branch, even
// where clips inside it are visible themselves.
void collectButtons(const rt::MovieClip& clip, std::vector<rt::MovieClip*>& out) {
    // The keyboard's focus asks every tick: clips are told by their kind, without a cast.
    for (int i = 0; i < clip.numChildren(); ++i) {
        rt::DisplayObject* o = clip.getChildAt(i);
        if (o->kind() != rt::DisplayKind::Clip || !o->visible()) continue;
        auto* c = static_cast<rt::MovieClip*>(o);
        if (isBound(*c)) out.push_back(c);
        collectButtons(*c, out);
    }
}
}  // namespace

std::vector<rt::MovieClip*> ScreenBase::buttons() const { return buttonsIn(*this); }

std::vector<rt::MovieClip*> ScreenBase::buttonsIn(const rt::MovieClip& clip) {
    std::vector<rt::MovieClip*> out;
    collectButtons(clip, out);
    return out;
}

void ScreenBase::whenFrame(rt::MovieClip* clip, int frame, std::function<void()> hook) {
    if (clip) clip->addFrameHook(frame, std::move(hook));
}

Popup* ScreenBase::openPopup(const std::string& symbol, const std::string& instanceName, PopupPlace place) {
    std::unique_ptr<rt::MovieClip> made = makeClip(symbol, instanceName);
    if (!made) return nullptr;
    made->setPosition(0, 0);
    if (place.modal) {
        // A clear sheet over the whole stage, beneath the popup's own art, takes every press.
        auto sheet = std::make_unique<rt::Shape>(rt::Rect{0, 0, double(rt::Stage::Width), double(rt::Stage::Height)},
                                                 kAlmostClear);
        made->addChildAt(std::move(sheet), 0);
    }
    // The popup takes the index of the child it goes beneath: with that child at 3, the popup is
    // inserted at 3. A negative index puts it on top.
    int index = place.below ? getChildIndex(place.below) : -1;
    rt::MovieClip* clip = static_cast<rt::MovieClip*>(index >= 0 ? addChildAt(std::move(made), index) : addChild(std::move(made)));
    // Must be owned by a shared_ptr, since Popup::bind calls weak_from_this. The caller gets a
    // plain pointer, while m_popups keeps the object until it is closed.
    auto popup = std::make_shared<Popup>(*this, clip);
    m_popups.push_back(popup);
    return popup.get();
}

Popup* ScreenBase::popup(const std::string& instanceName) const {
    for (auto it = m_popups.rbegin(); it != m_popups.rend(); ++it)
        if ((*it)->name() == instanceName) return it->get();
    return nullptr;
}

// Matched by address, because several open popups may share an instance name. Erasing can drop the
// last reference and destroy p, so Popup::close calls this as its final step and touches no member
// afterwards.
void ScreenBase::popupClosed(Popup& p) {
    std::erase_if(m_popups, [&p](const std::shared_ptr<Popup>& q) { return q.get() == &p; });
}

}  // namespace ui

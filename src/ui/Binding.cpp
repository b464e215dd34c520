// Click, press and hover bindings.
#include "ui/Binding.h"

#include "runtime/Report.h"
#include "runtime/Stage.h"
#include "ui/BitmapButton.h"

namespace ui {

namespace {
const rt::ListenerKey kHoverOver = rt::handlerKey(nullptr, "ui.hover.over");
const rt::ListenerKey kHoverOut = rt::handlerKey(nullptr, "ui.hover.out");
}  // namespace

void bindClick(rt::MovieClip* clip, const rt::ListenerKey& key, std::function<void(rt::MovieClip&)> handler, Look look) {
    if (!clip) return;
    if (!dynamic_cast<::BitmapButton*>(clip)) clip->setUseHandCursor(true);
    if (look == Look::Hover) hover(clip);
    clip->addEventListener(rt::Events::Click, key, [clip, handler](rt::Event&) { handler(*clip); });
}

void unbindClick(rt::MovieClip* clip, const rt::ListenerKey& key) {
    if (!clip) return;
    clip->removeEventListener(rt::Events::Click, key);
    if (!clip->hasEventListener(rt::Events::Click) && !dynamic_cast<::BitmapButton*>(clip)) clip->setUseHandCursor(false);
}

void bindPress(rt::MovieClip* clip, const rt::ListenerKey& key, std::function<void(rt::Event&)> handler) {
    if (!clip) return;
    clip->setUseHandCursor(true);
    clip->addEventListener(rt::Events::MouseDown, key, std::move(handler));
}

std::unique_ptr<rt::MovieClip> makeClip(const std::string& symbol, const std::string& instanceName) {
    rt::Stage* stage = rt::Stage::current();
    std::unique_ptr<rt::MovieClip> made = stage ? stage->create(symbol) : nullptr;
    if (!made) {
        rt::report("the library has no symbol '" + symbol + "' to make '" + instanceName + "' from");
        return nullptr;
    }
    made->setName(instanceName);
    return made;
}

void hover(rt::MovieClip* clip) {
    if (!clip) return;
    clip->gotoAndStop(1);
    clip->addEventListener(rt::Events::MouseOver, kHoverOver, [clip](rt::Event&) { clip->gotoAndStop(2); });
    clip->addEventListener(rt::Events::MouseOut, kHoverOut, [clip](rt::Event&) { clip->gotoAndStop(1); });
}

}  // namespace ui

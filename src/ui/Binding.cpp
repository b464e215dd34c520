// Bindings and their options; the key and index of instance names.
#include "ui/Binding.h"

#include <cstdint>
#include <limits>

#include "runtime/Report.h"
#include "runtime/Stage.h"
#include "ui/BitmapButton.h"

namespace ui {

namespace {
// Turns a clip's pointer events into handler calls: bind wraps the handler through withOptions and
// registers it under the caller's key, and each event hands over the clip with the number read
// from its name. The hover listeners have two keys of their own, so unbind leaves them in place.
const rt::ListenerKey kHoverOver = rt::handlerKey(nullptr, "ui.hover.over");
const rt::ListenerKey kHoverOut = rt::handlerKey(nullptr, "ui.hover.out");
}  // namespace

void playClickSound() {
    if (clickSound) clickSound();
}

void bind(rt::MovieClip* clip, const rt::ListenerKey& key, Handler handler, Options options, Guard guard) {
    if (!clip) return;
    const bool press = options.has(Opt::Press);
    // A click binding leaves a BitmapButton's hand to its own pixel test.
    if (press || !dynamic_cast<::BitmapButton*>(clip)) clip->setUseHandCursor(true);
    if (options.has(Opt::Hover)) hover(clip);
    Handler act = withOptions<Clicked>(std::move(handler), options, std::move(guard));
    clip->addEventListener(press ? rt::Events::MouseDown : rt::Events::Click, key, [clip, act](rt::Event& e) {
        act(Clicked{e, *clip, indexOf(clip->name())});
    });
}

void unbind(rt::MovieClip* clip, const rt::ListenerKey& key) {
    if (!clip) return;
    // The caller does not say which event the key was bound on, so both are tried.
    clip->removeEventListener(rt::Events::Click, key);
    clip->removeEventListener(rt::Events::MouseDown, key);
    // Another key may still hold a click or press; the hand goes only when none is left.
    if (!isBound(*clip) && !dynamic_cast<::BitmapButton*>(clip)) clip->setUseHandCursor(false);
}

bool isBound(const rt::MovieClip& clip) {
    return clip.hasEventListener(rt::Events::Click) || clip.hasEventListener(rt::Events::MouseDown);
}

std::unique_ptr<rt::MovieClip> makeClip(const std::string& symbol, const std::string& instanceName) {
    rt::Stage* stage = rt::Stage::current();
    // Without a current stage the outcome is that of an unknown symbol: a report and null.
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

int indexOf(const std::string& name) {
    // Beyond 32 bits the index saturates; the game's names carry at most two digits.
    int64_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') continue;
        n = n * 10 + (c - '0');
        // Clamping after each digit keeps the next n * 10 + 9 within 64 bits. Digits join across
        // letters: "a1b2" goes 1, then 1 * 10 + 2 = 12.
        if (n > std::numeric_limits<int32_t>::max()) n = std::numeric_limits<int32_t>::max();
    }
    return int(n);
}

std::string keyOf(const std::string& name) {
    std::string key;
    for (char c : name)
        if (c < '0' || c > '9') key += c;
    return key;
}

}  // namespace ui

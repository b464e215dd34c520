// The base of every screen class: the live instance (GetInstance, valid while the window
// lives), its parts (always a clip: see Layout.h), and bindings of clicks, presses, rows of
// the central routing, pointer events and frames to the screen's own member operations. A
// handler is known by (screen, member operation), so binding it again changes nothing and
// unbinding names it the same way. A handler takes what it needs of the click: nothing, the
// index (the digits of the clicked name), the clicked clip, the event, or the popup.
//
//   class GameStep1 : public ui::Screen<GameStep1> { ... };
//   bind(oReset, &GameStep1::onReset, ui::Hover);             // void onReset()
//   bind(oSkin.at(2), &GameStep1::onPick);                    // void onPick(rt::MovieClip& clicked)
//   bind(oTool, &GameStep3::onTool, {}, &GameStep3::canTake);  // refused silently when canTake is false
//   bind(*popup, P.button("bCloseUnlock"), &GameStep1::onCloseUnclock);   // void (ui::Popup&)
//   route("oTabb", &GameStep4::onClickTab);                   // void onClickTab(int page), while the screen lives
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

#include "runtime/Event.h"
#include "runtime/ListenerKey.h"
#include "ui/Binding.h"
#include "ui/Layout.h"
#include "ui/Routing.h"
#include "ui/ScreenBase.h"

namespace ui {

// The screen of a kind that a clip sits in (a popup of it, a page, a box deep inside), or
// nullptr once the clip has left it: how a clip of a screen tells its screen.
template <class S> S* screenOf(const rt::DisplayObject& clip) {
    for (rt::MovieClip* at = clip.parent(); at; at = at->parent())
        if (auto* screen = dynamic_cast<S*>(at)) return screen;
    return nullptr;
}

template <class Self>
class Screen : public ScreenBase {
public:
    // The live screen, or nullptr. Kept as the base: the screen is whole only once its own
    // constructor has begun, and the pointer is turned into Self's only when asked for.
    static Self* GetInstance() { return static_cast<Self*>(s_instance); }

protected:
    Screen() { s_instance = this; }
    ~Screen() override {
        if (s_instance == this) s_instance = nullptr;
    }

    Self* self() { return static_cast<Self*>(this); }
    template <class T> T* get(const Part<T>& part) const { return part.in(*this); }
    template <class T> T* get(const Family<T>& family, int n) const { return family.in(*this, n); }

    // Clicks (or presses, with Press) of a clip or a part, with their options and an optional guard.
    template <class H, class G = std::nullptr_t>
    void bind(rt::MovieClip* clip, H h, Options options = {}, G guard = nullptr) {
        ui::bind(clip, rt::handlerKey(self(), h), adapt<Clicked>(h), options, guardOf<Clicked>(guard));
    }
    template <class T, class H, class G = std::nullptr_t>
    void bind(const Part<T>& part, H h, Options options = {}, G guard = nullptr) {
        bind(static_cast<rt::MovieClip*>(get(part)), h, options, guard);
    }
    // A button of a popup the screen opened.
    template <class T, class H>
    void bind(Popup& popup, const Part<T>& button, H h, Options options = {}) {
        Self* s = self();
        popup.bind(button.path(), rt::handlerKey(s, h), [s, h](Popup& p) {
            if constexpr (std::is_invocable_v<H, Self*, Popup&>) std::invoke(h, s, p);
            else std::invoke(h, s);
        }, options);
    }
    template <class H> void unbind(rt::MovieClip* clip, H h) { ui::unbind(clip, rt::handlerKey(self(), h)); }
    template <class T, class H> void unbind(const Part<T>& part, H h) { unbind(static_cast<rt::MovieClip*>(get(part)), h); }

    // A row of the central routing, for as long as the screen lives.
    template <class H, class G = std::nullptr_t>
    void route(const std::string& key, H h, Options options = {}, G guard = nullptr) {
        Routing::add(key, adapt<RoutedClick>(h), options, this, guardOf<RoutedClick>(guard));
    }

    // Any event of a clip (a hover, a press that is no button) to a handler, once per key.
    using WithEvent = void (Self::*)(rt::Event&);
    using Plain = void (Self::*)();
    void on(rt::MovieClip* clip, const std::string& type, WithEvent h) {
        clip->addEventListener(type, rt::handlerKey(self(), h), [s = self(), h](rt::Event& e) { (s->*h)(e); });
    }
    void on(rt::MovieClip* clip, const std::string& type, Plain h) {
        clip->addEventListener(type, rt::handlerKey(self(), h), [s = self(), h](rt::Event&) { (s->*h)(); });
    }
    template <class T, class H> void on(const Part<T>& part, const std::string& type, H h) {
        on(static_cast<rt::MovieClip*>(get(part)), type, h);
    }
    template <class H> void off(rt::MovieClip* clip, const std::string& type, H h) {
        clip->removeEventListener(type, rt::handlerKey(self(), h));
    }
    // Pointer events that reach the screen (bubbled from what is under the pointer, or from
    // the pressed clip while the pointer is held).
    template <class H> void onPointer(const std::string& type, H h) { on(this, type, h); }
    template <class H> void offPointer(const std::string& type, H h) { off(this, type, h); }

    // Once, the next time the clip enters the frame.
    using ScreenBase::whenFrame;
    void whenFrame(rt::MovieClip* clip, int frame, Plain h) {
        ScreenBase::whenFrame(clip, frame, [s = self(), h] { (s->*h)(); });
    }

private:
    // A member operation called with what it takes of the click.
    template <class Click, class F> std::function<void(const Click&)> adapt(F f) {
        return [s = self(), f](const Click& c) { invokeWith(s, f, c); };
    }
    template <class Click, class G> std::function<bool(const Click&)> guardOf(G g) {
        if constexpr (std::is_same_v<G, std::nullptr_t>) return {};
        else return [s = self(), g](const Click& c) -> bool { return invokeWith(s, g, c); };
    }
    template <class F, class Click> static decltype(auto) invokeWith(Self* s, F f, const Click& c) {
        if constexpr (std::is_invocable_v<F, Self*>) return std::invoke(f, s);
        else if constexpr (std::is_invocable_v<F, Self*, int>) return std::invoke(f, s, c.index);
        else if constexpr (std::is_invocable_v<F, Self*, rt::Event&>) return std::invoke(f, s, c.event);
        else if constexpr (std::is_invocable_v<F, Self*, const Click&>) return std::invoke(f, s, c);
        else return std::invoke(f, s, c.clip);
    }

    static inline Screen* s_instance = nullptr;
};

}  // namespace ui

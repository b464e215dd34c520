// The base of every screen class: the live instance (GetInstance, valid while the window
// lives) and bindings of clicks, pointer events and frames to the screen's own member
// operations. A handler is known by (screen, member operation), so binding it again changes
// nothing and unbinding names it the same way.
//
//   class GameStep1 : public ui::Screen<GameStep1> { ... };
//   bind(oReset, &GameStep1::onReset);                     // void onReset()
//   bind(oSkin.at(2), &GameStep1::onPick);                 // void onPick(rt::MovieClip& clicked)
//   bind(*popup, P.button("bCloseUnlock"), &GameStep1::onCloseUnclock);   // void (ui::Popup&)
#pragma once
#include "runtime/Event.h"
#include "runtime/ListenerKey.h"
#include "ui/Layout.h"
#include "ui/ScreenBase.h"

namespace ui {

template <class Self>
class Screen : public ScreenBase {
public:
    // The live screen, or nullptr. Kept as the base: the screen is whole only once its own
    // constructor has begun, and the pointer is turned into Self's only when asked for.
    static Self* GetInstance() { return static_cast<Self*>(s_instance); }

protected:
    using Plain = void (Self::*)();
    using WithClip = void (Self::*)(rt::MovieClip&);
    using WithPopup = void (Self::*)(Popup&);
    using WithEvent = void (Self::*)(rt::Event&);

    Screen() { s_instance = this; }
    ~Screen() override {
        if (s_instance == this) s_instance = nullptr;
    }

    Self* self() { return static_cast<Self*>(this); }
    template <class T> T* get(const Part<T>& part) const { return part.in(*this); }
    template <class T> T* get(const Family<T>& family, int n) const { return family.in(*this, n); }

    // Clicks: hand cursor (a BitmapButton keeps its own), optional hover look, the handler.
    void bind(rt::MovieClip* clip, Plain h, Look look = Look::Plain) {
        ui::bindClick(clip, rt::handlerKey(self(), h), [s = self(), h](rt::MovieClip&) { (s->*h)(); }, look);
    }
    void bind(rt::MovieClip* clip, WithClip h, Look look = Look::Plain) {
        ui::bindClick(clip, rt::handlerKey(self(), h), [s = self(), h](rt::MovieClip& c) { (s->*h)(c); }, look);
    }
    template <class T, class H> void bind(const Part<T>& part, H h, Look look = Look::Plain) {
        bind(static_cast<rt::MovieClip*>(get(part)), h, look);
    }
    template <class T> void bind(Popup& popup, const Part<T>& button, WithPopup h) {
        popup.bindClick(button.path(), rt::handlerKey(self(), h), [s = self(), h](Popup& p) { (s->*h)(p); });
    }
    template <class H> void unbind(rt::MovieClip* clip, H h) { ui::unbindClick(clip, rt::handlerKey(self(), h)); }
    template <class T, class H> void unbind(const Part<T>& part, H h) { unbind(static_cast<rt::MovieClip*>(get(part)), h); }

    // Presses (taking up a tool, the logos' links): the hand cursor and the handler.
    void bindPress(rt::MovieClip* clip, WithEvent h) {
        ui::bindPress(clip, rt::handlerKey(self(), h), [s = self(), h](rt::Event& e) { (s->*h)(e); });
    }
    void bindPress(rt::MovieClip* clip, Plain h) {
        ui::bindPress(clip, rt::handlerKey(self(), h), [s = self(), h](rt::Event&) { (s->*h)(); });
    }
    template <class T, class H> void bindPress(const Part<T>& part, H h) { bindPress(static_cast<rt::MovieClip*>(get(part)), h); }

    // Any event of a clip (a press, a hover) to a handler, once per key.
    void on(rt::MovieClip* clip, const std::string& type, WithEvent h) {
        if (clip) clip->addEventListener(type, rt::handlerKey(self(), h), [s = self(), h](rt::Event& e) { (s->*h)(e); });
    }
    void on(rt::MovieClip* clip, const std::string& type, Plain h) {
        if (clip) clip->addEventListener(type, rt::handlerKey(self(), h), [s = self(), h](rt::Event&) { (s->*h)(); });
    }
    template <class T, class H> void on(const Part<T>& part, const std::string& type, H h) {
        on(static_cast<rt::MovieClip*>(get(part)), type, h);
    }
    template <class H> void off(rt::MovieClip* clip, const std::string& type, H h) {
        if (clip) clip->removeEventListener(type, rt::handlerKey(self(), h));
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
    static inline Screen* s_instance = nullptr;
};

}  // namespace ui

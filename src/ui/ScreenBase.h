// What every screen is made of besides its own handlers: one-shot frame hooks, the popups it
// opens, the list of what takes a click on it now, and the end of its routed rows with it
// (bindings are in Binding.h). Screen<Self> adds the live instance and member-operation
// bindings on top; the screens themselves hold no mechanism.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/ListenerKey.h"
#include "runtime/MovieClip.h"
#include "ui/BaseMovieClip.h"
#include "ui/Binding.h"
#include "ui/Popup.h"

namespace ui {

class ScreenBase : public BaseMovieClip {
public:
    ScreenBase();
    ~ScreenBase() override;

    // Opens the popup symbol under an instance name, over the screen at the screen origin.
    // Null when the library has no such symbol (said on stderr).
    Popup* openPopup(const std::string& symbol, const std::string& instanceName, PopupPlace place = {});
    const std::vector<std::shared_ptr<Popup>>& popups() const { return m_popups; }  // open now, oldest first
    Popup* popup(const std::string& instanceName) const;                             // the newest of that name

    // The clips on the screen and its popups that take a bound click or press now (shown, on
    // a shown branch), in drawing order: what a keyboard walks through.
    std::vector<rt::MovieClip*> buttons() const;
    static std::vector<rt::MovieClip*> buttonsIn(const rt::MovieClip& clip);   // the same, of any clip (a plain window)

    // Runs once, the next time the clip enters the frame (after the frame's own script).
    static void whenFrame(rt::MovieClip* clip, int frame, std::function<void()> hook);

private:
    friend class Popup;
    void popupClosed(Popup& p);
    std::vector<std::shared_ptr<Popup>> m_popups;
};

}  // namespace ui

// What every screen is made of besides its own handlers: click bindings with the hand
// cursor, hover looks, one-shot frame hooks, pointer listeners on the screen, and the popups
// it opens. Screen<Self> adds the live instance and member-operation bindings on top; the
// screens themselves hold no mechanism.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/ListenerKey.h"
#include "runtime/MovieClip.h"
#include "ui/BaseMovieClip.h"
#include "ui/Popup.h"

namespace ui {

enum class Look { Plain, Hover };   // Hover: a plain two-frame clip shows frame 2 while the pointer is over it

class ScreenBase : public BaseMovieClip {
public:
    ScreenBase();
    ~ScreenBase() override;

    // Opens the popup symbol under an instance name, over the screen at the screen origin.
    // Null when the library has no such symbol (said on stderr).
    Popup* openPopup(const std::string& symbol, const std::string& instanceName, PopupPlace place = {});
    const std::vector<std::shared_ptr<Popup>>& popups() const { return m_popups; }  // open now, oldest first
    Popup* popup(const std::string& instanceName) const;                             // the newest of that name

    // Mechanisms behind Screen<Self>'s bindings (the key names the handler).
    static void bindClick(rt::MovieClip* clip, const rt::ListenerKey& key, std::function<void(rt::MovieClip&)> handler,
                          Look look = Look::Plain);
    static void unbindClick(rt::MovieClip* clip, const rt::ListenerKey& key);
    static void hover(rt::MovieClip* clip);              // frame 2 while the pointer is over it, frame 1 after
    // Runs once, the next time the clip enters the frame (after the frame's own script).
    static void whenFrame(rt::MovieClip* clip, int frame, std::function<void()> hook);

private:
    friend class Popup;
    void popupClosed(Popup& p);
    std::vector<std::shared_ptr<Popup>> m_popups;
};

}  // namespace ui

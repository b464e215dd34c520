// A popup a screen opened: a library clip put over the screen at the screen origin, with
// its buttons bound to the screen's handlers. Closing removes this popup and no other, also
// from inside the handler of one of its own buttons. Screens open them with
// ScreenBase::openPopup and keep them only as long as they are open.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/ListenerKey.h"
#include "runtime/MovieClip.h"
#include "ui/Binding.h"

namespace ui {

class ScreenBase;

class Popup : public std::enable_shared_from_this<Popup> {
public:
    Popup(ScreenBase& owner, rt::MovieClip* clip) : m_owner(&owner), m_clip(clip) {}

    rt::MovieClip* clip() const { return m_clip; }     // nullptr once closed
    const std::string& name() const;                   // its instance name ("winUnlock")
    bool isOpen() const { return m_clip != nullptr; }
    void close();                                      // removes the clip; later calls do nothing

    // A click on the child at a path of the popup ("" the popup itself) runs the handler,
    // with the options of every binding (click sound unless Silent, Hover, Once), once per
    // click however often it is bound under the same key.
    void bind(const std::string& path, const rt::ListenerKey& key, std::function<void(Popup&)> handler,
              Options options = {});

private:
    ScreenBase* m_owner;
    rt::MovieClip* m_clip;
};

// Where openPopup puts a popup.
struct PopupPlace {
    rt::DisplayObject* below = nullptr;   // inserted beneath this child of the screen; on top when null
    bool modal = false;                   // the screen beneath takes no pointer while it is open
};

}  // namespace ui

// Web back end of key input: the page's key presses that the game hears, by name, handed to
// a sink. Escape stays with the browser (it leaves fullscreen there, and a page cannot quit),
// and so does every key typed into a field of the page. When the canvas loses the page's
// focus, a second sink hears that the keys went away.
#pragma once
#include <functional>

#include "values/Key.h"

namespace web {

class WebKeys {
public:
    using Sink = std::function<void(rt::KeyPress)>;

    WebKeys(Sink sink, std::function<void()> away);   // one instance per page; its listeners stay
    ~WebKeys();

    void deliver(int key, bool shift);                // called from the page's listeners
    void wentAway();

private:
    Sink m_sink;
    std::function<void()> m_away;
};

}  // namespace web

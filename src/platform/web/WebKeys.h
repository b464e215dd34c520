// Web back end of key input: the page's key presses that the game hears, by name, handed to
// a sink. Escape stays with the browser (it leaves fullscreen there, and a page cannot quit),
// and so does every key typed into a field of the page.
#pragma once
#include <functional>

#include "values/Key.h"

namespace web {

class WebKeys {
public:
    using Sink = std::function<void(rt::KeyPress)>;

    explicit WebKeys(Sink sink);                      // one instance per page; its listener stays
    ~WebKeys();

    void deliver(int key, bool shift);                // called from the page's listener

private:
    Sink m_sink;
};

}  // namespace web

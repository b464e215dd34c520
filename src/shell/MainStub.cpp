// Temporary: the broadcaster, until the window manager lands.
#include "shell/Main.h"

rt::EventDispatcher& Main::dispatcher() {
    static rt::EventDispatcher d;
    return d;
}

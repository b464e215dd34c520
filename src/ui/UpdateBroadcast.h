// The "update" broadcast: the one clock of the screens' timed work. The window manager sends
// it once per frame while a game screen runs; every subscribed BaseMovieClip hears it, in
// the order of subscription. It outlives windows and managers, so clips can subscribe in tests.
#pragma once
#include "runtime/EventDispatcher.h"

class UpdateBroadcast {
public:
    UpdateBroadcast() = delete;
    static rt::EventDispatcher& dispatcher();   // the broadcaster subscriptions go to
    static void send();                         // one broadcast of "update"
};

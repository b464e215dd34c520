// The broadcaster of "update".
#include "ui/UpdateBroadcast.h"

#include "runtime/Event.h"

// Subscriptions and send() share one broadcaster, built on the first call, whichever comes first.
rt::EventDispatcher& UpdateBroadcast::dispatcher() {
    static rt::EventDispatcher broadcaster;
    return broadcaster;
}

void UpdateBroadcast::send() {
    rt::Event e{"update"};
    dispatcher().dispatchEvent(e);
}

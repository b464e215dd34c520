// Base of every clip that does per-frame work: subscribes its Update to the "update"
// broadcast (UpdateBroadcast), and unsubscribes when it leaves the display tree.
#pragma once
#include <string>

#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"

class BaseMovieClip : public rt::MovieClip {
public:
    explicit BaseMovieClip(std::string eventType = "update");
    ~BaseMovieClip() override;

    std::string EventType;                         // the broadcast subscribed to ("update")

    void AddDispatcher();                          // subscribe; a second call changes nothing
    void RemoveDispatcher();                       // cancel; nothing happens without a subscription
    bool isSubscribed() const { return m_subscription != 0; }
    virtual void Update(rt::Event& e);             // once per broadcast while subscribed; empty here

private:
    rt::ListenerId m_subscription = 0;
};

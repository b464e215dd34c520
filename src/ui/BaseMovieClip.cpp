// Subscription of clips to the "update" broadcast.
#include "ui/BaseMovieClip.h"

#include "ui/UpdateBroadcast.h"

// Keeps at most one broadcast subscription per clip. The listener captures this, so leaving the
// stage and destruction both cancel it; nothing here subscribes again on a return to the stage.
BaseMovieClip::BaseMovieClip(std::string eventType) : EventType(std::move(eventType)) {
    addEventListener(rt::Events::RemovedFromStage, [this](rt::Event&) { RemoveDispatcher(); });
}

BaseMovieClip::~BaseMovieClip() { RemoveDispatcher(); }

void BaseMovieClip::AddDispatcher() {
    if (m_subscription) return;
    m_subscription = UpdateBroadcast::dispatcher().addEventListener(EventType, [this](rt::Event& e) { Update(e); });
}

void BaseMovieClip::RemoveDispatcher() {
    if (!m_subscription) return;
    UpdateBroadcast::dispatcher().removeEventListener(m_subscription);
    // Zero means unsubscribed, so AddDispatcher can subscribe again.
    m_subscription = 0;
}

void BaseMovieClip::Update(rt::Event&) {}

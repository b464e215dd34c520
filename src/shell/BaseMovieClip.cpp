// Subscription of clips to the window manager's "update" broadcast.
#include "shell/BaseMovieClip.h"

#include "shell/Main.h"

// Ties a clip's subscription on Main's dispatcher to its time on stage: AddDispatcher() routes
// EventType broadcasts to Update(), and leaving the stage or destruction ends that.
BaseMovieClip::BaseMovieClip(std::string eventType) : EventType(std::move(eventType)) {
    addEventListener(rt::Events::RemovedFromStage, [this](rt::Event&) { RemoveDispatcher(); });
}

BaseMovieClip::~BaseMovieClip() { RemoveDispatcher(); }

void BaseMovieClip::AddDispatcher() {
    // Nonzero means subscribed, so a repeated call cannot make Update() run twice per broadcast.
    if (m_subscription) return;
    m_subscription = Main::dispatcher().addEventListener(EventType, [this](rt::Event& e) { Update(e); });
}

void BaseMovieClip::RemoveDispatcher() {
    if (!m_subscription) return;
    Main::dispatcher().removeEventListener(m_subscription);
    m_subscription = 0;
}

void BaseMovieClip::Update(rt::Event&) {}

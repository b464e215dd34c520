// Registration-order listener lists with dispatch over a snapshot.
#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace rt {

namespace {
ListenerId g_nextListenerId = 1;
}

EventDispatcher::~EventDispatcher() {
    *m_alive = false;
    s_liveListeners -= m_listeners.size();
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    ListenerId id = g_nextListenerId++;
    m_listeners.push_back(std::make_shared<Entry>(Entry{id, type, std::move(listener), false, {}}));
    ++s_liveListeners;
    return id;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, const ListenerKey& key, Listener listener) {
    for (auto& e : m_listeners)
        if (e->keyed && e->type == type && e->key == key) return e->id;
    ListenerId id = g_nextListenerId++;
    m_listeners.push_back(std::make_shared<Entry>(Entry{id, type, std::move(listener), true, key}));
    ++s_liveListeners;
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key) {
    s_liveListeners -= std::erase_if(m_listeners, [&](const std::shared_ptr<Entry>& e) { return e->keyed && e->type == type && e->key == key; });
}

bool EventDispatcher::hasEventListener(const std::string& type, const ListenerKey& key) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [&](auto& e) { return e->keyed && e->type == type && e->key == key; });
}

void EventDispatcher::removeEventListener(ListenerId id) {
    s_liveListeners -= std::erase_if(m_listeners, [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    s_liveListeners -= std::erase_if(m_listeners, [&type](const std::shared_ptr<Entry>& e) { return e->type == type; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(), [&type](auto& e) { return e->type == type; });
}

void EventDispatcher::dispatchEvent(Event& e) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& entry : m_listeners)
        if (entry->type == e.type) snapshot.push_back(entry);
    // A listener may destroy this object (a handler that kills its own window): stop then.
    std::shared_ptr<bool> alive = m_alive;
    for (auto& entry : snapshot) {
        if (!*alive) return;
        entry->fn(e);
    }
}

}  // namespace rt

// Registration-order listener lists, dispatched in place: a walk calls the listeners that
// stood when it began, wherever they are removed meanwhile.
#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace rt {

namespace {
ListenerId g_nextListenerId = 1;
}

EventDispatcher::~EventDispatcher() {
    for (auto& e : m_listeners)
        if (!e->removedAt) --s_liveListeners;
    // Destroyed by one of its own listeners (a handler that kills its window): the walks in
    // progress stop, and the listener still running lives until the outermost walk ends.
    for (Walk* w = m_walks; w; w = w->outer) {
        w->alive = false;
        if (!w->outer) w->kept = std::move(m_listeners);
    }
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    ListenerId id = g_nextListenerId++;
    m_listeners.push_back(std::make_unique<Entry>(Entry{id, type, std::move(listener), false, {}}));
    ++s_liveListeners;
    return id;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, const ListenerKey& key, Listener listener) {
    for (auto& e : m_listeners)
        if (!e->removedAt && e->keyed && e->type == type && e->key == key) return e->id;
    ListenerId id = g_nextListenerId++;
    m_listeners.push_back(std::make_unique<Entry>(Entry{id, type, std::move(listener), true, key}));
    ++s_liveListeners;
    return id;
}

size_t EventDispatcher::removeWhere(const auto& matches) {
    size_t n = 0;
    if (!m_walks) {
        n = std::erase_if(m_listeners, [&](const std::unique_ptr<Entry>& e) { return matches(*e); });
    } else {
        for (auto& e : m_listeners)
            if (!e->removedAt && matches(*e)) {
                e->removedAt = ++s_clock;
                ++n;
            }
        m_hasRemoved |= n > 0;
    }
    s_liveListeners -= n;
    return n;
}

void EventDispatcher::dropRemoved() {
    if (!m_hasRemoved || m_walks) return;
    m_hasRemoved = false;
    std::erase_if(m_listeners, [](const std::unique_ptr<Entry>& e) { return e->removedAt != 0; });
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key) {
    removeWhere([&](const Entry& e) { return e.keyed && e.type == type && e.key == key; });
}

bool EventDispatcher::hasEventListener(const std::string& type, const ListenerKey& key) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [&](auto& e) { return !e->removedAt && e->keyed && e->type == type && e->key == key; });
}

void EventDispatcher::removeEventListener(ListenerId id) {
    removeWhere([id](const Entry& e) { return e.id == id; });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    removeWhere([&type](const Entry& e) { return e.type == type; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(), [&type](auto& e) { return !e->removedAt && e->type == type; });
}

void EventDispatcher::dispatchEvent(Event& e) {
    // The list as it stands now: its first n entries, less those already removed. Entries
    // stay where they are until no walk is left, and new ones go to the end.
    const size_t n = m_listeners.size();
    const uint64_t started = ++s_clock;
    Walk walk{m_walks, true, {}};
    m_walks = &walk;
    struct Leave {                                // also on an exception out of a listener
        EventDispatcher* d;
        Walk& w;
        ~Leave() {
            if (!w.alive) return;                 // a listener destroyed the dispatcher: stop
            d->m_walks = w.outer;
            d->dropRemoved();
        }
    } leave{this, walk};
    for (size_t i = 0; i < n && walk.alive; ++i) {
        Entry& entry = *m_listeners[i];
        if (entry.type != e.type || (entry.removedAt && entry.removedAt < started)) continue;
        entry.fn(e);
    }
}

}  // namespace rt

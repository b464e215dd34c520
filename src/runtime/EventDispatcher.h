// Listener lists by event type. Listeners run in the order of registration; a dispatch
// walks the list as it stood when the dispatch started, so a listener added meanwhile is
// first called next time and one removed meanwhile is still called this time. A listener
// added under a key (ListenerKey) is one listener per key and event, however often it is added.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/ListenerKey.h"

namespace rt {

using Listener = std::function<void(Event&)>;
using ListenerId = uint64_t;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    ListenerId addEventListener(const std::string& type, Listener listener);  // returns a handle > 0
    // Keyed: a second add of the same key for the same event changes nothing and returns
    // the first handle.
    ListenerId addEventListener(const std::string& type, const ListenerKey& key, Listener listener);
    void removeEventListener(ListenerId id);                                  // unknown ids are ignored
    void removeEventListener(const std::string& type, const ListenerKey& key);  // unknown keys are ignored
    bool hasEventListener(const std::string& type, const ListenerKey& key) const;
    void removeEventListeners(const std::string& type);
    bool hasEventListener(const std::string& type) const;
    // Calls this object's listeners of e.type; does not bubble.
    void dispatchEvent(Event& e);
    // Listeners registered on every dispatcher alive: a figure that must level off however
    // often screens come and go (tests and benchmarks read it).
    static size_t liveListeners() { return s_liveListeners; }

private:
    struct Entry {
        ListenerId id;
        std::string type;
        Listener fn;
        bool keyed = false;
        ListenerKey key;
        uint64_t removedAt = 0;                   // the clock when removed during a walk; 0 while live
    };
    struct Walk {                                 // a dispatch in progress, innermost first
        Walk* outer;
        bool alive = true;                        // cleared when the dispatcher is destroyed under it
        std::vector<std::unique_ptr<Entry>> kept; // then the outermost walk keeps the running listeners alive
    };
    // Removals during a walk only mark their entries; the list drops them when no walk is left,
    // so dispatch needs no copy of the list and calls each listener where it lies.
    size_t removeWhere(const auto& matches);
    void dropRemoved();
    std::vector<std::unique_ptr<Entry>> m_listeners;
    Walk* m_walks = nullptr;
    bool m_hasRemoved = false;
    static inline uint64_t s_clock = 0;          // orders removals and the starts of walks
    static inline size_t s_liveListeners = 0;
};

}  // namespace rt

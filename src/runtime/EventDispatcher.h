// Listener lists by event type. Listeners run in the order of registration; a dispatch
// walks the list as it stood when the dispatch started, so a listener added meanwhile is
// first called next time and one removed meanwhile is still called this time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"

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
    void removeEventListener(ListenerId id);                                  // unknown ids are ignored
    void removeEventListeners(const std::string& type);
    bool hasEventListener(const std::string& type) const;
    // Calls this object's listeners of e.type; does not bubble.
    void dispatchEvent(Event& e);

private:
    struct Entry {
        ListenerId id;
        std::string type;
        Listener fn;
    };
    std::vector<std::shared_ptr<Entry>> m_listeners;
    // Set while this dispatcher lives; a dispatch in progress stops calling when it is destroyed.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace rt

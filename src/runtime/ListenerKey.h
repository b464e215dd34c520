// The identity of an event handler: the object it belongs to and the member operation it
// calls, or a key the caller names. A handler added twice under one identity for the same
// event is one handler, and it is removed by naming that identity again.
#pragma once
#include <array>
#include <cstring>
#include <string>

namespace rt {

struct ListenerKey {
    const void* object = nullptr;                      // the handler's owner
    std::array<unsigned char, 2 * sizeof(void*)> member{};  // bytes of the member operation, zero when named
    std::string name;                                  // a caller's own key, "" when a member names it

    bool operator==(const ListenerKey&) const = default;
};

// (object, member operation): the usual identity of a handler of a screen or a clip.
template <class C, class M>
ListenerKey handlerKey(const C* object, M C::*member) {
    ListenerKey k;
    k.object = object;
    static_assert(sizeof(member) <= sizeof(k.member), "member pointer wider than its key");
    std::memcpy(k.member.data(), &member, sizeof(member));
    return k;
}

// (object, name): a handler that is no member operation, named by its owner.
inline ListenerKey handlerKey(const void* object, std::string name) {
    ListenerKey k;
    k.object = object;
    k.name = std::move(name);
    return k;
}

}  // namespace rt

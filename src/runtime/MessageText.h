// Outside text shown inside a message (a rejected setting, a name read from a pack, a
// script's word): control and non-ASCII bytes become '?' and the text is cut short, so a
// value can neither forge message lines, nor drive the terminal, nor flood the log.
#pragma once
#include <cstddef>
#include <string>

namespace rt {

class MessageText {
public:
    static constexpr size_t MaxShown = 60;   // bytes of the value kept; longer ones end in "..."

    static std::string shown(const std::string& value, size_t maxShown = MaxShown);
};

}  // namespace rt

// Masking and cutting of echoed values.
#include "runtime/MessageText.h"

namespace rt {

std::string MessageText::shown(const std::string& value, size_t maxShown) {
    std::string out;
    const size_t keep = value.size() <= maxShown ? value.size() : maxShown;
    out.reserve(keep + 3);
    for (size_t i = 0; i < keep; ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        out += c < 0x20 || c >= 0x7f ? '?' : char(c);
    }
    if (keep < value.size()) out += "...";
    return out;
}

}  // namespace rt

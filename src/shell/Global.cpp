// Name and geometry utilities.
#include "shell/Global.h"

#include <limits>

#include "runtime/DisplayObject.h"
#include "runtime/MovieClip.h"

std::string Global::getString(const std::string& name) {
    std::string key;
    for (char c : name)
        if (c < '0' || c > '9') key += c;
    return key;
}

int32_t Global::getNumber(const std::string& name) {
    // Beyond 32 bits the index saturates; the game's names carry at most two digits.
    int64_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') continue;
        n = n * 10 + (c - '0');
        if (n > std::numeric_limits<int32_t>::max()) n = std::numeric_limits<int32_t>::max();
    }
    return int32_t(n);
}

void Global::setMouseEnable(rt::MovieClip* clip, bool enabled) {
    if (!clip) return;
    clip->setMouseEnabled(enabled);
    clip->setMouseChildren(enabled);
}

bool Global::hitBox(const rt::DisplayObject* a, const rt::DisplayObject* b) {
    if (!a || !b) return false;
    return a->stageBounds().intersects(b->stageBounds());
}

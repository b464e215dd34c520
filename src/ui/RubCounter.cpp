// Counting rubs.
#include "ui/RubCounter.h"

namespace ui {

bool RubCounter::overlaps(const rt::DisplayObject* a, const rt::DisplayObject* b) {
    if (!a || !b || !a->isOnStage() || !b->isOnStage()) return false;
    return a->stageBounds().intersects(b->stageBounds());
}

bool RubCounter::rub(const rt::DisplayObject* hit, const rt::DisplayObject* target) {
    if (!overlaps(hit, target)) return false;
    // With m_every at 3, the first two counted moves give false and the third true, then the
    // sixth. The constructor and setEvery keep m_every at 1 or more, so the remainder is defined.
    return ++m_count % m_every == 0;
}

bool RubCounter::rub(const rt::DisplayObject* hit, const rt::DisplayObject* target, rt::MovieClip* advance) {
    bool step = rub(hit, target);
    if (step && advance) advance->nextFrame();
    return step;
}

}  // namespace ui

// Rubbing: pointer moves counted while one clip's hit area overlaps a target (their stage
// bounds meet), one step every N counted moves. Moves elsewhere do not count, and the count
// is kept when the tool is put down and picked up again.
#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/MovieClip.h"

namespace ui {

class RubCounter {
public:
    explicit RubCounter(int movesPerStep) : m_every(movesPerStep > 0 ? movesPerStep : 1) {}

    // One move: counted when both exist and overlap. True when the count reaches a step.
    bool rub(const rt::DisplayObject* hit, const rt::DisplayObject* target);
    // The same, and the clip to advance moves one frame forward at each step.
    bool rub(const rt::DisplayObject* hit, const rt::DisplayObject* target, rt::MovieClip* advance);

    static bool overlaps(const rt::DisplayObject* a, const rt::DisplayObject* b);
    int count() const { return m_count; }        // moves counted so far
    int steps() const { return m_count / m_every; }
    int every() const { return m_every; }
    void setEvery(int movesPerStep) { m_every = movesPerStep > 0 ? movesPerStep : 1; }
    void reset() { m_count = 0; }

private:
    int m_every;
    int m_count = 0;
};

}  // namespace ui

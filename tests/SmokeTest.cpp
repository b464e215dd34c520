/*
 * One runFrame on a freshly made stage must count exactly one tick.
 */
#include <gtest/gtest.h>

#include "runtime/Stage.h"
#include "runtime/MovieClip.h"

TEST(Smoke, StageStarts) {
    rt::Stage stage;
    stage.runFrame();
    EXPECT_EQ(stage.tickCount(), 1u);
}

// Every real screen, drawn frame by frame as the game draws it (only what changed, still art
// from kept rasters, now and then all of it), equals the same frame drawn whole with every
// item filtered afresh.
#include "StartupScreensTestSupport.h"

#include "runtime/Compositor.h"
#include "shell/Main.h"

namespace {

struct ComposedScreens : PackScreens {};

::testing::AssertionResult samePixels(const rt::Image& got, const rt::Image& want) {
    if (got.width != want.width || got.height != want.height) return ::testing::AssertionFailure() << "sizes differ";
    for (size_t i = 0; i < got.pixels.size(); ++i)
        if (got.pixels[i] != want.pixels[i])
            return ::testing::AssertionFailure() << "pixel (" << i % size_t(got.width) << ", " << i / size_t(got.width) << ") is "
                                                 << std::hex << got.pixels[i] << ", expected " << want.pixels[i];
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(ComposedScreens, IncrementalFramesEqualFreshWholeFrames) {
    startGame();
    ticks(2);
    std::string live = "Preloader";
    int kept = 0;
    for (const char* name : {"MainMenu", "Task", "GameStep1", "GameStep2", "GameStep3", "GameStep4", "Ending", "Bestiary"}) {
        SCOPED_TRACE(name);
        main().KillWindow(live);
        main().ShowWindow(name);
        main().state = Main::State::STATE_GAME;
        live = name;
        ASSERT_TRUE(main().window(name));
        for (int tick = 1; tick <= 45; ++tick) {
            // The pointer sweeps the screen, so that hovers and glows change as they go.
            stage().pointerMove(40 + (tick * 97) % 720, 40 + (tick * 61) % 520);
            ticks(1);
            if (tick % 5) continue;
            SCOPED_TRACE("tick " + std::to_string(tick));
            // Now and then the whole frame again, all still art drawn from what was kept.
            if (tick % 15 == 0) stage().compositor().composeWhole(stage().root());
            rt::Compositor fresh(rt::Stage::Width, rt::Stage::Height);
            fresh.setKeepsRasters(false);
            fresh.composeWhole(stage().root());
            ASSERT_TRUE(samePixels(stage().compositor().frame(), fresh.frame()));
        }
        kept += stage().compositor().keptRasters();
    }
    // The screens have still scaled or turned art, so the kept rasters were drawn from.
    EXPECT_GT(kept, 0);
}

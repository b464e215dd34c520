// A short seeded monkey over the real game: random input from the loading screen on, then
// every window opened by its name. Long runs are `make monkey` (100,000 ticks a seed under
// the sanitizers); this one keeps every build honest on each test run.
#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "monkey/Monkey.h"
#include "shell/Main.h"
#include "sound/SoundManager.h"

namespace {

TEST(Monkey, RandomInputOverEveryScreenNeverBreaksTheGame) {
    for (uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        HeadlessRunner::Options options;
        options.assetDir = NEST_BINARY_DIR "/assets";
        options.seed = seed;
        HeadlessRunner runner(options);
        SoundManager::journalEnabled = false;
        std::string error;
        ASSERT_TRUE(runner.start(&error)) << error;
        Monkey monkey(runner, seed);
        testing::internal::CaptureStderr();  // the game says what it refuses; a crash is what counts
        monkey.walk(700);
        monkey.visitEveryWindow(30);
        testing::internal::GetCapturedStderr();
        const Monkey::Figures& f = monkey.figures();
        EXPECT_GE(f.ticks, 700 + 30 * long(Monkey::windowNames().size()));
        EXPECT_GT(f.aimedClicks, 30);
        EXPECT_GT(f.keys, 20);
        EXPECT_TRUE(f.windowsSeen.count("Preloader"));
        ASSERT_NE(runner.session().main(), nullptr);
        // Every window opened by name was there at some point.
        for (const std::string& name : Monkey::windowNames())
            if (name != "Confirmation") {
                EXPECT_TRUE(f.windowsSeen.count(name)) << name;
            }
    }
}

}  // namespace

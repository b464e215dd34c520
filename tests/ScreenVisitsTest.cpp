// Coming back to a screen again and again leaves nothing behind: after the second visit,
// every later visit to the same screen finds exactly as many display objects alive (in the
// tree or not), listeners registered and timers running as that one did. A child leaves the
// game running for an hour; anything a visit left (a listener kept by a clip that has gone,
// a timer never stopped, a popup held by a handler) would show here as a count that climbs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "app/HeadlessRunner.h"
#include "runtime/DisplayObject.h"
#include "runtime/Stage.h"
#include "shell/Main.h"
#include "sound/SoundManager.h"

namespace {

using Counts = std::tuple<size_t, size_t, size_t>;  // objects, listeners, timers

TEST(ScreenVisits, FiftyVisitsToEveryScreenLeaveTheCountsWhereTheSecondLeftThem) {
    HeadlessRunner::Options options;
    options.assetDir = NEST_BINARY_DIR "/assets";
    HeadlessRunner runner(options);
    SoundManager::journalEnabled = false;
    std::string error;
    ASSERT_TRUE(runner.start(&error)) << error;
    Main* main = runner.session().main();
    ASSERT_NE(main, nullptr);
    rt::Stage& stage = runner.session().stage();
    stage.setDrawEnabled(false);  // what is drawn is not counted here; fifty rounds run faster
    const char* const screens[] = {"MainMenu", "Task", "GameStep1", "GameStep2", "GameStep3",
                                   "GameStep4", "Ending", "Bestiary", "Preloader"};
    std::string from = "Preloader";
    runner.ticks(5);
    std::map<std::string, Counts> second;
    for (int visit = 1; visit <= 50; ++visit)
        for (const char* screen : screens) {
            main->changeWindowFromTo(from, screen);
            for (int i = 0; i < 200 && !(main->window(screen) && main->state != Main::State::STATE_FADEIN &&
                                         main->state != Main::State::STATE_FADEOUT);
                 ++i)
                runner.ticks(1);
            ASSERT_NE(main->window(screen), nullptr) << screen << ", visit " << visit;
            runner.ticks(10);
            from = screen;
            const Counts now{rt::DisplayObject::liveCount(), rt::EventDispatcher::liveListeners(), stage.timerCount()};
            if (visit == 2) second[screen] = now;
            if (visit > 2) {
                const auto& [objects, listeners, timers] = second[screen];
                ASSERT_EQ(std::get<0>(now), objects) << "display objects on " << screen << ", visit " << visit;
                ASSERT_EQ(std::get<1>(now), listeners) << "listeners on " << screen << ", visit " << visit;
                ASSERT_EQ(std::get<2>(now), timers) << "timers on " << screen << ", visit " << visit;
            }
        }
}

}  // namespace

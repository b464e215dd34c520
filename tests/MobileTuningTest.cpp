// The mobile tuning: the setting "mobile" (auto, true, false) decides it once per run, before
// the game state is first initialised; "auto" follows the platform's main pointer. The
// rubbing pace COUNTERALPHA comes from it.
#include <sstream>

#include <gtest/gtest.h>

#include "StartupFixtures.h"
#include "app/GameSession.h"
#include "app/Settings.h"
#include "state/DataGame.h"

namespace {

struct PointerSystem : RecordingSystem {
    bool coarse = false;
    bool primaryPointerCoarse() const override { return coarse; }
};

}  // namespace

TEST(MobileTuning, TheSettingAndThePointerDecideItBeforeTheStateIsInitialised) {
    struct Case { const char* setting; bool coarse; bool mobile; int alpha; } cases[] = {
        {"auto", false, false, 20}, {"auto", true, true, 5},
        {"true", false, true, 5},   {"true", true, true, 5},
        {"false", false, false, 20}, {"false", true, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + (c.coarse ? ", coarse pointer" : ", fine pointer"));
        std::ostringstream err;
        Settings::setActive(Settings::fromText(std::string("{\"mobile\": \"") + c.setting + "\"}", err));
        EXPECT_EQ(err.str(), "");
        PointerSystem system;
        system.coarse = c.coarse;
        {
            GameSession session(rt::Platform{nullptr, nullptr, nullptr, &system});
            EXPECT_EQ(DataGame::isMobile, c.mobile);
            DataGame::init(nullptr);   // what the session's start does first
            EXPECT_EQ(DataGame::COUNTERALPHA, c.alpha);
            EXPECT_EQ(DataGame::toJson()["COUNTERALPHA"], c.alpha);   // the runner's dump shows it
        }
    }
    Settings::setActive(Settings{});
    DataGame::isMobile = false;
    DataGame::reset();
}

TEST(MobileTuning, AnotherValueIsSaidAndTheDefaultAutoKept) {
    for (const char* bad : {"\"yes\"", "true", "1", "\"\""}) {
        std::ostringstream err;
        Settings s = Settings::fromText(std::string("{\"mobile\": ") + bad + "}", err);
        EXPECT_EQ(s.mobile, "auto") << bad;
        EXPECT_NE(err.str().find("mobile must be \"auto\", \"true\" or \"false\""), std::string::npos) << err.str();
    }
    EXPECT_EQ(Settings::defaultsJson()["mobile"], "auto");
}

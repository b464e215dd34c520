// The settings file served beside the web page names every setting with its default, so a
// site can see and change them; it must not drift from the defaults the program holds.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/Settings.h"

TEST(WebSettings, ServedFileHoldsEveryDefaultAndNothingElse) {
    std::ifstream in(std::string(NEST_SOURCE_DIR) + "/web/settings.json");
    ASSERT_TRUE(in) << "web/settings.json is missing";
    std::stringstream text;
    text << in.rdbuf();
    std::ostringstream err;
    Settings s = Settings::fromText(text.str(), err);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(nlohmann::json::parse(text.str()), Settings::defaultsJson());
    EXPECT_EQ(s.toJson(), Settings::defaultsJson());
}

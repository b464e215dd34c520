// The settings reader against hostile files: a rejected value is echoed masked and cut
// short, so it can neither forge message lines nor drive the terminal; a path that is no
// regular file, or a file far too large, is said at once and never read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "TempFolder.h"
#include "app/Settings.h"
#include "ui/DragCursor.h"

namespace {

size_t lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

TEST(SettingsInput, RejectedValuesAreEchoedMaskedAndCutShort) {
    struct Case {
        const char* what;
        std::string text;
        const char* shown;   // what the message shows of the value
    } cases[] = {
        {"terminal escape", R"({"portalDomain1":"\u001b[2Jx"})", "(got \"?[2Jx\")"},
        {"forged second line", R"({"portalDomain1":"a\nsettings: all is well"})", "(got \"a?settings: all is well\")"},
        {"non-ASCII", R"({"portalDomain1":"\u00e9t\u00e9"})", "(got \"??t??\")"},
        {"a megabyte", R"({"portalDomain1":")" + std::string(1 << 20, 'a') + "!\"}", "aaaaaaaa...\")"},
        {"unknown key with an escape", R"({"\u001b]0;title\u0007":1})", "unknown key \"?]0;title?\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream err;
        Settings s = Settings::fromText(c.text, err);
        EXPECT_EQ(s.toJson(), Settings::defaultsJson());
        EXPECT_EQ(lines(err.str()), 1u) << err.str().substr(0, 200);
        EXPECT_NE(err.str().find(c.shown), std::string::npos) << err.str().substr(0, 200);
        EXPECT_EQ(err.str().find('\x1b'), std::string::npos);
        EXPECT_LT(err.str().size(), 300u);
    }
    std::ostringstream err;
    Settings::fromText(std::string(10000, '[') + std::string(10000, ']'), err);
    EXPECT_NE(err.str().find("not a JSON object (it nested deeper than 64 levels)"), std::string::npos) << err.str();
}

TEST(SettingsInput, APathThatIsNoRegularFileOrTooLargeIsSaidAtOnce) {
    TempFolder dir;
    const std::string fifo = (dir.path() / "fifo.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = (dir.path() / "large.json").string();
    std::ofstream(large) << "{\"x\":\"" << std::string(Settings::MaxFileBytes, 'x') << "\"}";
    struct Case {
        std::string path;
        const char* said;
    } cases[] = {
        {fifo, "is not a regular file"},   // once blocked start-up for ever
        {dir.path().string(), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {large, "is larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (bool required : {true, false}) {
            std::ostringstream err;
            Settings s = Settings::fromFile(c.path, required, err);
            EXPECT_EQ(s.toJson(), Settings::defaultsJson());
            EXPECT_EQ(err.str(), "settings: " + c.path + " " + c.said + (std::string(c.said).find("regular") != std::string::npos
                                                                              ? " (a folder, a pipe or a device)"
                                                                              : "") +
                                     "; every setting keeps its default\n");
        }
    }
}

// The hold-free drag switch: JSON true or false, off by default; applied, it reaches the
// tool in the hand.
TEST(SettingsInput, HoldFreeDragIsASwitchThatReachesTheDrag) {
    struct Case {
        const char* text;
        bool on;
        const char* said;
    } cases[] = {
        {R"({})", false, ""},
        {R"({"holdFreeDrag":true})", true, ""},
        {R"({"holdFreeDrag":false})", false, ""},
        {R"({"holdFreeDrag":"true"})", false, "settings: holdFreeDrag must be true or false; using false\n"},
        {R"({"holdFreeDrag":1})", false, "settings: holdFreeDrag must be true or false; using false\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ostringstream err;
        Settings s = Settings::fromText(c.text, err);
        EXPECT_EQ(s.holdFreeDrag, c.on);
        EXPECT_EQ(err.str(), c.said);
        EXPECT_EQ(s.toJson()["holdFreeDrag"], c.on);
        s.apply();
        EXPECT_EQ(ui::DragCursor::holdFree, c.on);
    }
    Settings{}.apply();
}

}  // namespace

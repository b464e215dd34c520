// Where kept pictures go on the desktop and in the headless runner, and that a new picture
// never replaces a file already there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>


#include "ScopedEnv.h"
#include "TempFolder.h"

#include "platform/PicturesFolder.h"

namespace {

namespace fs = std::filesystem;
using rt::PicturesFolder;

// Reads the file as raw bytes. A file that cannot be opened gives an empty string, so a missing
// picture shows up as a failed comparison with the bytes expected.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// choose() gets the variable, the tool's answer and the home as plain values, and the folder check
// as a callback, so the cases depend on neither the disk nor the environment of the machine.
TEST(PicturesFolder, LookupOrder) {
    // The home itself is in the set, so the case where the tool answers with it is refused for
    // being the home, not for being missing.
    const std::set<std::string> folders{"/home/ann/Bilder", "/srv/pics", "/home/ann"};
    // The match is on the exact string: "/home/ann/Bilder/" is found only if its closing slash is
    // dropped before the question is asked.
    auto isFolder = [&](const std::string& p) { return folders.count(p) > 0; };
    using O = std::optional<std::string>;
    struct Case {
        const char* what;
        // nullopt stands for no answer at all, which is distinct from a variable set to an empty
        // string; both lead on to the next source.
        O xdg, tool;
        std::string home;
        std::string folder;
        // True for the variable's folder and for Pictures under the home, which may be created;
        // false for the tool's answer, which counts only when it already exists.
        bool make;
    } cases[] = {
        {"the variable first", O("/srv/pics"), O("/home/ann/Bilder"), "/home/ann", "/srv/pics", true},
        {"the variable, made when missing", O("/srv/new/"), O("/home/ann/Bilder"), "/home/ann", "/srv/new", true},
        {"a relative variable is passed over", O("pics"), O("/home/ann/Bilder"), "/home/ann", "/home/ann/Bilder", false},
        {"an empty variable is passed over", O(""), O("/home/ann/Bilder"), "/home/ann", "/home/ann/Bilder", false},
        {"then the tool", std::nullopt, O("/home/ann/Bilder/"), "/home/ann", "/home/ann/Bilder", false},
        {"the tool's home fallback is no pictures folder", std::nullopt, O("/home/ann"), "/home/ann", "/home/ann/Pictures", true},
        {"a tool answer that is no folder", std::nullopt, O("/home/ann/Nowhere"), "/home/ann", "/home/ann/Pictures", true},
        {"a relative tool answer", std::nullopt, O("Bilder"), "/home/ann", "/home/ann/Pictures", true},
        {"the tool did not run", std::nullopt, std::nullopt, "/home/ann/", "/home/ann/Pictures", true},
        {"no home at all", std::nullopt, std::nullopt, "", "", false},
        {"a relative home", std::nullopt, std::nullopt, "ann", "", false},
    };
    for (const Case& c : cases) {
        const PicturesFolder::Choice got = PicturesFolder::choose({c.xdg, c.tool, c.home}, isFolder);
        EXPECT_EQ(got.folder, c.folder) << c.what;
        // With no folder chosen the flag has nothing to apply to, so it is left unchecked.
        if (!c.folder.empty()) {
            EXPECT_EQ(got.makeIfMissing, c.make) << c.what;
        }
    }
}

TEST(PicturesFolder, LocateMakesTheFolderTheVariableNames) {
    TempFolder tmp;
    // Neither "deep" nor "Pictures" exists yet, so locate() has to make the parent as well.
    const fs::path wanted = tmp.path() / "deep" / "Pictures";
    ScopedEnv xdg("XDG_PICTURES_DIR", wanted.c_str());
    std::string error;
    EXPECT_EQ(PicturesFolder::locate(&error), wanted.string()) << error;
    EXPECT_TRUE(fs::is_directory(wanted));

    // A file where the folder should be: no folder, and a reason.
    const fs::path file = tmp.path() / "a file";
    std::ofstream(file) << "x";
    ScopedEnv blocked("XDG_PICTURES_DIR", file.c_str());
    EXPECT_EQ(PicturesFolder::locate(&error), "");
    EXPECT_NE(error.find("cannot make the pictures folder"), std::string::npos) << error;
}

TEST(PicturesFolder, NamesCarryTheDateAndTime) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so month 11 is the December of the expected
    // name.
    t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 25, t.tm_hour = 19, t.tm_min = 45, t.tm_sec = 3;
    // Lets mktime work out daylight saving for that date; a fixed value could move the hour in
    // zones that have summer time in December.
    t.tm_isdst = -1;
    EXPECT_EQ(PicturesFolder::stampedName("Family photo", std::mktime(&t)), "Family photo 2026-12-25 19-45-03");
}

// Two saves in the same second, and a name the user already has: every file is new, and
// what was there before is left as it was.
TEST(PicturesFolder, ANewPictureNeverReplacesAFile) {
    TempFolder tmp;
    const std::string stem = "Family photo 2026-12-25 19-45-03";
    // Number 2 is taken beforehand, so the three saves get the bare name, then (3), then (4). The
    // temporary stream closes at the end of the statement, so its text is on disk before the first
    // save.
    std::ofstream(tmp.path() / (stem + " (2).png")) << "the user's own";
    const std::vector<uint8_t> a{1, 2, 3}, b{4, 5}, c{6};
    const auto first = PicturesFolder::writeNew(tmp.path(), stem, a);
    const auto second = PicturesFolder::writeNew(tmp.path(), stem, b);
    const auto third = PicturesFolder::writeNew(tmp.path(), stem, c);
    EXPECT_EQ(first.path, (tmp.path() / (stem + ".png")).string()) << first.error;
    EXPECT_EQ(second.path, (tmp.path() / (stem + " (3).png")).string()) << second.error;
    EXPECT_EQ(third.path, (tmp.path() / (stem + " (4).png")).string()) << third.error;
    EXPECT_EQ(slurp(first.path), std::string("\1\2\3"));
    EXPECT_EQ(slurp(second.path), std::string("\4\5"));
    EXPECT_EQ(slurp(tmp.path() / (stem + " (2).png")), "the user's own");

    // A dangling link in the way is not followed.
    fs::create_symlink(tmp.path() / "elsewhere.png", tmp.path() / "Linked.png");
    // An existence check that follows links would call this name free, and a plain open for
    // writing would then create elsewhere.png through the link.
    const auto linked = PicturesFolder::writeNew(tmp.path(), "Linked", a);
    EXPECT_EQ(linked.path, (tmp.path() / "Linked (2).png").string()) << linked.error;
    EXPECT_FALSE(fs::exists(tmp.path() / "elsewhere.png"));
}

TEST(PicturesFolder, AFolderThatCannotBeWrittenSaysWhy) {
    TempFolder tmp;
    // "gone" is never created: unlike locate(), writeNew() does not make its folder.
    const auto w = PicturesFolder::writeNew((tmp.path() / "gone").string(), "Family photo", {1});
    EXPECT_EQ(w.path, "");
    EXPECT_NE(w.error.find("cannot write"), std::string::npos) << w.error;
    // Neither the folder nor a partial file is left behind by the failed save.
    EXPECT_TRUE(fs::is_empty(tmp.path()));
}

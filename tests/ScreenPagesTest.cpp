// The atlas pages of a screen the player leaves are let go as the next screen comes, not
// after the idle frames, and a page let go draws the same pixels once decoded again: the
// album opened, left for the task list, and opened again.
#include "StartupScreensTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "runtime/AtlasPages.h"
#include "runtime/Compositor.h"
#include "runtime/LocalStore.h"
#include "runtime/Stage.h"
#include "values/DecodeMemo.h"

namespace {

struct ScreenPages : PackScreens {
    bool memosWere = rt::DecodeMemos::kept();
    std::filesystem::path saveDir = std::filesystem::temp_directory_path() / ("nestmum2-pages-" + std::to_string(::getpid()));
    void SetUp() override {
        rt::DecodeMemos::keep(false);  // every decode a real one
        std::filesystem::create_directories(saveDir);
    }
    void TearDown() override {
        PackScreens::TearDown();
        rt::DecodeMemos::keep(memosWere);
        std::filesystem::remove_all(saveDir);
    }
    std::vector<std::string> resident() { return rt::AtlasPages::residentNames(); }
    rt::Image frame() {
        stage().compositor().composeWhole(stage().root());
        return stage().compositor().frame();
    }
};

std::vector<std::string> without(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

}  // namespace

TEST_F(ScreenPages, TheAlbumsPagesGoWhenItClosesAndDrawTheSameWhenItOpensAgain) {
    startGame(saveDir.string());
    DataGame::SONestmum2->data()["lock"] = false;  // a finished game: the album is open
    ASSERT_TRUE(DataGame::SONestmum2->flush());
    startGame(saveDir.string());
    toTaskList();
    line("tick 200");  // the title's pages have gone idle
    const std::vector<std::string> taskPages = resident();
    line("click Task.oAlbum");
    line("until Bestiary 60");
    line("tick 60");
    const std::vector<std::string> albumOnly = without(resident(), taskPages);
    ASSERT_FALSE(albumOnly.empty()) << "the album draws with pages of its own";
    const rt::Image album = frame();

    line("click Bestiary.bQuitBest");
    line("until Task 60");
    line("tick 2");  // far fewer than the idle frames
    const std::vector<std::string> after = resident();
    std::vector<std::string> kept;
    std::set_intersection(after.begin(), after.end(), albumOnly.begin(), albumOnly.end(), std::back_inserter(kept));
    EXPECT_TRUE(kept.empty()) << "still decoded after the album closed: " << testing::PrintToString(kept);

    const uint64_t decodesBefore = rt::AtlasPages::decodes();
    line("click Task.oAlbum");
    line("until Bestiary 60");
    line("tick 60");
    EXPECT_GE(rt::AtlasPages::decodes() - decodesBefore, albumOnly.size());
    EXPECT_EQ(without(resident(), taskPages), albumOnly);
    EXPECT_TRUE(frame().pixels == album.pixels) << "the album decoded again draws otherwise";
}

// The desktop decodes the first screen's pages while its window opens: they are the pages
// its first frame draws with, no more, and that frame then decodes none of its own.
TEST_F(ScreenPages, TheFirstScreenDecodedAheadIsWhatItsFirstFrameDrawsWith) {
    startGame();
    line("tick 1");
    const std::vector<std::string> firstFrame = resident();
    ASSERT_FALSE(firstFrame.empty());

    startGame();
    ASSERT_TRUE(resident().empty());
    runner->session().decodeFirstScreen();
    EXPECT_EQ(resident(), firstFrame);
    const uint64_t decodes = rt::AtlasPages::decodes();
    line("tick 1");
    EXPECT_EQ(rt::AtlasPages::decodes(), decodes) << "the first frame decoded a page itself";
    EXPECT_EQ(resident(), firstFrame);
}

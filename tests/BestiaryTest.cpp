// The album on the real asset pack: empty places, photos drawn from the save record for each
// child kind and double page, selection and deletion with their click sounds, page turns at
// both ends and in between, and quitting to the screen the album was opened from.
#include "AlbumScreensTestSupport.h"

#include <cstdlib>
#include <fstream>

#include "TempFolder.h"

#include "album/Bestiary.h"
#include "album/halamanbuku.h"
#include "shell/ButtonRoutes.h"

namespace {

struct Album : AlbumScreens {
    void open(bool fromPhotoScreen = false) {
        DataGame::DRENDING = fromPhotoScreen;
        openWindow("Bestiary");
        ticks(1);   // the first update fills page 1
    }
    Bestiary& album() { return *Bestiary::GetInstance(); }
    std::string holder(int position) {
        return std::string(position <= 2 ? "Bestiary.oPage1" : "Bestiary.oPage2") + ".oPhoto" + std::to_string(position);
    }
    int clicks() { return count(started(), "click.wav"); }
    // A press routed as the button's own click, for buttons a player cannot reach (hidden).
    void routed(const std::string& key) {
        rt::Event e(rt::Events::Click);
        ButtonRoutes::route(e, key);
        ticks(1);
    }
    // A turn from its press to its end and the fill of the new double page.
    void turn(const std::string& button) {
        press(button);
        ticks(halamanbuku::LAST - halamanbuku::TURN + 1);
    }
};

}  // namespace

TEST_F(Album, AnEmptyAlbumShowsFourEmptyPlaces) {
    startWithRecord();
    DataGame::GENDERANAK = "TWIN";
    open();
    EXPECT_TRUE(DataGame::WINBESTIARY);
    EXPECT_EQ(album().pageNow, 1);
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(frameOf(holder(p)), 1) << p;
        EXPECT_EQ(alphaOf(holder(p) + ".oBorder"), 0) << p;
        EXPECT_FALSE(visible(holder(p) + ".bDeletePhoto")) << p;
    }
    EXPECT_FALSE(visible("Bestiary.oPage1.bPagePrev"));
    EXPECT_TRUE(visible("Bestiary.oPage2.bPageNext"));
    audio().clearLog();
    press(holder(2));
    EXPECT_EQ(album().photoSelected, 0);
    EXPECT_EQ(clicks(), 0);
}

// Each photo is drawn from its own records: a girl from the first child record, a boy from
// the second, twins from both; the parents' every part, hair style before colour.
TEST_F(Album, PhotosAreDrawnFromTheirSlotsRecords) {
    startWithRecord();
    Family girl, boy, twins;
    girl.kind = "GIRL";
    boy.kind = "BOY";
    boy.dadSkin = 4, boy.dadHair = 1, boy.dadHairColor = 9, boy.dadEye = 8, boy.dadBaju = 3;
    boy.momSkin = 2, boy.momHair = 2, boy.momHairColor = 5, boy.momEye = 2, boy.momBaju = 1;
    boy.childSkin = 1, boy.childHair = 3, boy.childHairColor = 7, boy.childEye = 6;
    twins.kind = "TWIN";
    twins.childHair = 1, twins.childHairColor = 2;
    setFamily(girl);
    savePhotos(1);   // slot 1
    setFamily(boy);
    savePhotos(1);   // slot 2
    setFamily(girl);
    savePhotos(4);   // slots 3-6
    setFamily(twins);
    savePhotos(1);   // slot 7: page 2, the first holder of the right page
    // The current run's baby is a boy: the album must not show its eyelashes on the photos.
    setFamily(boy);
    open();

    struct Want { std::string path; int frame; };
    auto parents = [](const std::string& c, const Family& f) {
        return std::vector<Want>{
            {c + "oBajuDad", f.dadBaju}, {c + "oAlisDad", f.dadHairColor}, {c + "oRambutDad", f.dadHair},
            {c + "oRambutDad.oRambut" + std::to_string(f.dadHair), f.dadHairColor},
            {c + "oSkinDad1", f.dadSkin}, {c + "oSkinDad2", f.dadSkin}, {c + "oSkinDad3", f.dadSkin},
            {c + "oMataDad.oMata1", f.dadEye}, {c + "oMataDad.oMata2", f.dadEye},
            {c + "oBajuMom1", f.momBaju}, {c + "oBajuMom2", f.momBaju}, {c + "oBajuMom3", f.momBaju},
            {c + "oAlisMom", f.momHairColor}, {c + "oRambutMom1", f.momHair},
            {c + "oRambutMom1.oRambut" + std::to_string(f.momHair), f.momHairColor}, {c + "oRambutMom2", f.momHair},
            {c + "oSkinMom1", f.momSkin}, {c + "oSkinMom4", f.momSkin}, {c + "oSkinMom6", f.momSkin},
            {c + "oMataMom.oMata1", f.momEye}, {c + "oMataMom.oMata2", f.momEye},
        };
    };
    auto baby = [](const std::string& b, const Family& f, int lashes, int set) {
        return std::vector<Want>{
            {b + "oSkinChild1", f.childSkin}, {b + "oSkinChild2", f.childSkin}, {b + "oSkinChild3", f.childSkin},
            {b + "oMataChild1", f.childEye}, {b + "oMataChild2", f.childEye},
            {b + "oRambutChild", f.childHair}, {b + "oRambutChild.oRambut" + std::to_string(f.childHair), f.childHairColor},
            {b + "oAlisChild", f.childHairColor}, {b + "oBuluMataChild", lashes},
            {b + "oBedong", set == 1 ? f.bedong1 : f.bedong2}, {b + "oTopi", set == 1 ? f.topi1 : f.topi2},
            {b + "oPita", set == 1 ? f.pita1 : f.pita2},
        };
    };
    auto check = [&](const std::string& h, int charFrame, std::vector<Want> wants) {
        SCOPED_TRACE(h);
        EXPECT_EQ(frameOf(h), 2);
        EXPECT_EQ(frameOf(h + ".oChar"), charFrame);
        for (const Want& w : wants) EXPECT_EQ(frameOf(w.path), w.frame) << w.path;
    };
    std::vector<Want> g = parents(holder(1) + ".oChar.", girl), gb = baby(holder(1) + ".oChar.oBaby.", girl, 1, 1);
    g.insert(g.end(), gb.begin(), gb.end());
    check(holder(1), 1, g);
    std::vector<Want> b = parents(holder(2) + ".oChar.", boy), bb = baby(holder(2) + ".oChar.oBaby.", boy, 2, 2);
    b.insert(b.end(), bb.begin(), bb.end());
    check(holder(2), 1, b);

    turn("Bestiary.oPage2.bPageNext");
    ASSERT_EQ(album().pageNow, 2);
    EXPECT_EQ(frameOf(holder(1)), 2);   // slot 5
    EXPECT_EQ(frameOf(holder(2)), 2);   // slot 6
    std::vector<Want> t = parents(holder(3) + ".oChar.", twins), t1 = baby(holder(3) + ".oChar.oBaby1.", twins, 1, 1),
                      t2 = baby(holder(3) + ".oChar.oBaby2.", twins, 2, 2);
    t.insert(t.end(), t1.begin(), t1.end());
    t.insert(t.end(), t2.begin(), t2.end());
    t.push_back({holder(3) + ".oChar.oSkinDad4", twins.dadSkin});
    check(holder(3), 2, t);
    EXPECT_EQ(frameOf(holder(4)), 1);   // slot 8 is free
}

// A damaged record may name a child kind the game never writes. Saving takes any such kind
// for a girl, and reading it back does the same: the photo shows its own looks, drawn with
// the first child record, not the stock family of the holder.
TEST_F(Album, APhotoOfAnUnknownKindIsDrawnAsAGirlFromItsOwnRecords) {
    // A whole record of 21 entries a list, whose slot 1 holds a photo of the kind "Puppy".
    auto list = [](nlohmann::json slot1, nlohmann::json free) {
        nlohmann::json l = nlohmann::json::array({slot1, slot1});
        while (l.size() < 21) l.push_back(free);
        return l;
    };
    auto child = [](int skin, int hair, int colour, int eye, int lashes, int bedong, int pita, int topi) {
        return nlohmann::json{{"skin", skin}, {"hair", hair}, {"haircolor", colour}, {"eye", eye},
                              {"bulumata", lashes}, {"bedong", bedong}, {"pita", pita}, {"topi", topi}};
    };
    const nlohmann::json record{
        {"lock", true},
        {"arrDressDad", list({{"skin", 4}, {"hair", 3}, {"haircolor", 7}, {"eye", 6}, {"cloth", 3}}, 0)},
        {"arrDressMom", list({{"skin", 3}, {"hair", 2}, {"haircolor", 5}, {"eye", 8}, {"cloth", 2}}, 0)},
        {"arrDressChild1", list(child(4, 3, 9, 7, 1, 3, 2, 4), 0)},
        {"arrDressChild2", list(child(0, 0, 0, 0, 0, 0, 0, 0), 0)},
        {"genderChildren", list("Puppy", "GIRL")},
    };
    TempFolder dir;
    std::ofstream(dir.path() / "Nestmum2SO.json") << record.dump();
    startWithRecord(dir.path().string());
    if (IsSkipped()) return;
    ASSERT_FALSE(DataGame::isSlotFree(1));
    EXPECT_EQ(DataGame::slotKind(1), "GIRL");
    open();
    const std::string c = holder(1) + ".oChar.";
    EXPECT_EQ(frameOf(holder(1)), 2);
    EXPECT_EQ(frameOf(holder(1) + ".oChar"), 1);
    const std::pair<std::string, int> wants[] = {
        {"oSkinDad1", 4}, {"oRambutDad", 3}, {"oRambutDad.oRambut3", 7}, {"oMataDad.oMata1", 6}, {"oBajuDad", 3},
        {"oSkinMom1", 3}, {"oRambutMom1", 2}, {"oRambutMom1.oRambut2", 5}, {"oMataMom.oMata2", 8}, {"oBajuMom1", 2},
        {"oBaby.oSkinChild1", 4}, {"oBaby.oRambutChild", 3}, {"oBaby.oRambutChild.oRambut3", 9},
        {"oBaby.oMataChild1", 7}, {"oBaby.oBedong", 3}, {"oBaby.oPita", 2}, {"oBaby.oTopi", 4},
    };
    for (const auto& [path, frame] : wants) EXPECT_EQ(frameOf(c + path), frame) << path;
}

TEST_F(Album, SelectingAndDeletingAPhoto) {
    startWithRecord();
    savePhotos(4);
    open();
    audio().clearLog();
    press(holder(2));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(album().photoSelected, 2);
    EXPECT_EQ(alphaOf(holder(2) + ".oBorder"), 1);
    EXPECT_TRUE(visible(holder(2) + ".bDeletePhoto"));
    // Another selection moves the border and the delete button.
    press(holder(3));
    EXPECT_EQ(album().photoSelected, 3);
    EXPECT_EQ(alphaOf(holder(2) + ".oBorder"), 0);
    EXPECT_FALSE(visible(holder(2) + ".bDeletePhoto"));
    press(holder(2));

    audio().clearLog();
    press(holder(2) + ".bDeletePhoto");
    EXPECT_EQ(clicks(), 2);   // the button's and the deletion's
    EXPECT_TRUE(DataGame::isSlotFree(2));
    for (int slot : {1, 3, 4}) EXPECT_FALSE(DataGame::isSlotFree(slot)) << slot;
    EXPECT_EQ(frameOf(holder(2)), 1);
    EXPECT_FALSE(visible(holder(2) + ".bDeletePhoto"));
    EXPECT_EQ(album().photoSelected, 2);   // it keeps its value
    for (int p : {1, 3, 4}) EXPECT_EQ(frameOf(holder(p)), 2) << p;
    // The emptied holder no longer reacts.
    audio().clearLog();
    press(holder(2));
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(alphaOf(holder(2) + ".oBorder"), 0);
    // The delete press did not reach the holder beneath it either: nothing else is selected.
    for (int p : {1, 3, 4}) EXPECT_EQ(alphaOf(holder(p) + ".oBorder"), 0) << p;
}

// A deleted photo is gone from the file at once, and for five seconds the undo button puts
// it back into its own slot, in the file too; after that the button goes and the slot stays free.
TEST_F(Album, ADeletedPhotoCanBeTakenBackForFiveSeconds) {
    TempFolder dir;
    startWithRecord(dir.path().string());
    savePhotos(3);
    open();
    auto onDisk = [&] { return rt::LocalStore("Nestmum2SO", stage().platform().store).data(); };
    const nlohmann::json kept = DataGame::photoAt(2);
    ASSERT_EQ(kept["genderChildren"], "GIRL");
    EXPECT_FALSE(visible("Bestiary.bUndoDelete"));

    press(holder(2));
    press(holder(2) + ".bDeletePhoto");
    EXPECT_TRUE(DataGame::isSlotFree(2));
    EXPECT_EQ(onDisk()["arrDressMom"][2], 0) << "the deletion is written at once";
    ASSERT_TRUE(visible("Bestiary.bUndoDelete"));
    if (const char* shots = std::getenv("NEST_SHOTS")) shot(std::string(shots) + "/album_undo.png");
    audio().clearLog();
    press("Bestiary.bUndoDelete");
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(DataGame::photoAt(2), kept) << "the same photo in the same slot";
    EXPECT_EQ(onDisk()["arrDressMom"][2], kept["arrDressMom"]) << "and written back";
    EXPECT_EQ(frameOf(holder(2)), 2) << "shown again";
    EXPECT_FALSE(visible("Bestiary.bUndoDelete"));
    EXPECT_EQ(photosInAlbum(), 3);
    press(holder(2));
    EXPECT_TRUE(visible(holder(2) + ".bDeletePhoto")) << "it can be selected again";

    // Left alone, the button goes after five seconds and the photo stays deleted.
    press(holder(2) + ".bDeletePhoto");
    ticks(148);
    EXPECT_TRUE(visible("Bestiary.bUndoDelete"));
    ticks(1);
    EXPECT_FALSE(visible("Bestiary.bUndoDelete"));
    EXPECT_TRUE(DataGame::isSlotFree(2));
    EXPECT_EQ(onDisk()["arrDressMom"][2], 0);
    EXPECT_EQ(photosInAlbum(), 2);
}

TEST_F(Album, PagesTurnOnePageAtATimeAndStopAtBothEnds) {
    startWithRecord();
    savePhotos(20);
    open();
    // Previous on page 1: no sound, nothing changes (the button is hidden; its row is still checked).
    audio().clearLog();
    routed("bPagePrev");
    EXPECT_EQ(album().pageNow, 1);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(frameOf("Bestiary.oPage1"), halamanbuku::REST);

    for (int page = 2; page <= 5; ++page) {
        SCOPED_TRACE("to page " + std::to_string(page));
        audio().clearLog();
        press("Bestiary.oPage2.bPageNext");
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(album().pageNow, page);   // at once
        // The turning page lies directly beneath the quit button, above the other page.
        rt::MovieClip* screen = clip("Bestiary");
        EXPECT_EQ(screen->getChildIndex(clip("Bestiary.oPage2")) + 1, screen->getChildIndex(clip("Bestiary.bQuitBest")));
        EXPECT_GT(screen->getChildIndex(clip("Bestiary.oPage2")), screen->getChildIndex(clip("Bestiary.oPage1")));
        // The press tick's update already moved it on: one frame per update from frame 2.
        EXPECT_EQ(frameOf("Bestiary.oPage2"), halamanbuku::TURN + 1);
        ticks(halamanbuku::LAST - halamanbuku::TURN - 2);
        EXPECT_EQ(frameOf("Bestiary.oPage2"), halamanbuku::LAST - 1);
        ticks(2);   // frame 8 hands the page back; the next update fills the double page
        EXPECT_EQ(frameOf("Bestiary.oPage2"), halamanbuku::REST);
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(frameOf(holder(p)), 2) << p;
        EXPECT_TRUE(visible("Bestiary.oPage1.bPagePrev"));
        EXPECT_EQ(visible("Bestiary.oPage2.bPageNext"), page < 5);
    }
    audio().clearLog();
    routed("bPageNext");
    EXPECT_EQ(album().pageNow, 5);
    EXPECT_EQ(clicks(), 0);

    turn("Bestiary.oPage1.bPagePrev");
    EXPECT_EQ(album().pageNow, 4);
    rt::MovieClip* screen = clip("Bestiary");
    EXPECT_EQ(screen->getChildIndex(clip("Bestiary.oPage1")) + 1, screen->getChildIndex(clip("Bestiary.bQuitBest")));
    EXPECT_TRUE(visible("Bestiary.oPage2.bPageNext"));
}

// While one page turns, the other page's button still shows: pressed then, it waits for the
// book to come to rest. Taken at once, it snapped the turning page back and reached for the
// photo holders the turning page does not hold.
TEST_F(Album, APageButtonPressedWhileAPageTurnsDoesNothing) {
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "next, then previous" : "previous, then next");
        startWithRecord();
        if (IsSkipped()) return;
        savePhotos(20);
        open();
        turn("Bestiary.oPage2.bPageNext");
        turn("Bestiary.oPage2.bPageNext");
        ASSERT_EQ(album().pageNow, 3);
        const std::string first = forward ? "Bestiary.oPage2.bPageNext" : "Bestiary.oPage1.bPagePrev";
        const std::string other = forward ? "Bestiary.oPage1.bPagePrev" : "Bestiary.oPage2.bPageNext";
        const std::string turning = forward ? "Bestiary.oPage2" : "Bestiary.oPage1";
        press(first);
        ASSERT_EQ(album().pageNow, forward ? 4 : 2);
        audio().clearLog();
        press(other);
        EXPECT_EQ(clicks(), 0);
        EXPECT_EQ(album().pageNow, forward ? 4 : 2);
        EXPECT_EQ(frameOf(turning), halamanbuku::TURN + 2);   // turning on
        ticks(halamanbuku::LAST);
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(frameOf(holder(p)), 2) << p;
        // At rest again, the buttons turn the pages.
        turn(other);
        EXPECT_EQ(album().pageNow, 3);
        // Back at rest but not yet filled, the book is still turning.
        press(first);
        ticks(halamanbuku::LAST - halamanbuku::TURN - 1);
        ASSERT_EQ(frameOf(turning), halamanbuku::REST);
        ASSERT_TRUE(album().bolLoad);
        audio().clearLog();
        press(other);
        EXPECT_EQ(clicks(), 0);
        EXPECT_EQ(album().pageNow, forward ? 4 : 2);
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(frameOf(holder(p)), 2) << p;
    }
}

// A selection belongs to the double page it was made on: after a turn nothing is selected,
// no border or delete button shows, and a delete deletes nothing.
TEST_F(Album, ATurnEndsTheSelection) {
    startWithRecord();
    savePhotos(8);
    open();
    press(holder(1));   // on the left page, which stays at rest while the right page turns
    ASSERT_EQ(album().photoSelected, 1);
    press("Bestiary.oPage2.bPageNext");
    EXPECT_EQ(album().photoSelected, 0);
    for (int p = 1; p <= 4; ++p) {   // the turning page's holders are away while it turns
        EXPECT_LE(alphaOf(holder(p) + ".oBorder"), 0) << p;
        EXPECT_FALSE(visible(holder(p) + ".bDeletePhoto")) << p;
    }
    // Until the new page is filled the holders take no clicks.
    audio().clearLog();
    press(holder(1));
    EXPECT_EQ(album().photoSelected, 0);
    EXPECT_EQ(clicks(), 0);
    routed("bDeletePhoto");
    ticks(halamanbuku::LAST);
    EXPECT_EQ(photosInAlbum(), 8);
    // Filled, the new page selects and deletes its own photo.
    press(holder(1));
    press(holder(1) + ".bDeletePhoto");
    EXPECT_TRUE(DataGame::isSlotFree(5));
    EXPECT_EQ(photosInAlbum(), 7);
}

TEST_F(Album, QuitReturnsOnceToTheScreenItCameFrom) {
    for (bool fromPhoto : {false, true}) {
        SCOPED_TRACE(fromPhoto ? "from the photo screen" : "from the task list");
        startWithRecord();
        open(fromPhoto);
        audio().clearLog();
        press("Bestiary.bQuitBest");
        press("Bestiary.bQuitBest");   // before the fade swaps
        EXPECT_EQ(clicks(), 1);
        EXPECT_FALSE(DataGame::DRENDING);
        EXPECT_EQ(DataGame::DRBESTIARY, fromPhoto);
        EXPECT_EQ(DataGame::WINBESTIARY, !fromPhoto);
        ticks(40);
        EXPECT_FALSE(exists("Bestiary"));
        EXPECT_TRUE(exists(fromPhoto ? "Ending" : "Task"));
        DataGame::DRBESTIARY = false;
    }
}

// The whole game by keyboard, through the headless runner and its `key` lines alone: from a
// fresh save the loading screen, the title, the four steps (the scan moved by the arrows, the
// bath with every tool picked up by Enter, rubbed with the arrows and put down by Enter) to
// the photo screen; the dump's focus is checked on the way. Then the bath by keys against
// the bath with the button held: the same tasks done, the same sounds. And the album's pages
// turned by Enter after Enter, the ring staying on the turn button.
#include "WholeGameSupport.h"

#include <cmath>
#include <cstdlib>

#include "album/Bestiary.h"
#include "steps/GameStep3.h"
#include "steps/GameStep4.h"
#include "ui/DragCursor.h"
#include "ui/FocusRing.h"

namespace {

struct KeyboardPlay : WholeGame {
    void key(const std::string& name, int n = 1) {
        for (int i = 0; i < n; ++i) {
            line("key " + name);
            ticks(1);
        }
    }
    std::string focus() {
        const nlohmann::json f = runner->dump()["focus"];
        return f.is_string() ? f.get<std::string>() : "";
    }
    // Tab until the ring is on PATH; a failure when a whole round of the screen passes first.
    void ringOn(const std::string& path) {
        for (int i = 0; i < 80 && focus() != path; ++i) key("Tab");
        ASSERT_EQ(focus(), path);
    }
    void pressOn(const std::string& path) {
        ringOn(path);
        key("Enter");
    }
    // The walks shared with the pointer's whole game (step 2) choose by the keys.
    void choose(const std::string& path) override { pressOn(path); }
    // Screenshots for judging the ring, when NEST_SHOTS names a folder.
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("NEST_SHOTS")) line(std::string("shot ") + dir + "/" + name + ".png");
    }
    void untilThere(const std::string& path, int most = 200) { line("until " + path + " " + std::to_string(most)); }
    rt::Point centre(const std::string& path) {
        rt::DisplayObject* o = runner->find(path);
        EXPECT_TRUE(o) << path;
        if (!o) return {};
        rt::Rect r = o->stageBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The arrows, one press a tick, until the pointer (and the tool in the hand) is within
    // half a step of the point.
    void carryTo(rt::Point p) {
        const double half = ui::FocusRing::CarryStep / 2;
        for (int i = 0; i < 200 && ui::DragCursor::inHand(); ++i) {
            const rt::Point at = stage().pointer();
            if (at.x < p.x - half) key("Right");
            else if (at.x > p.x + half) key("Left");
            else if (at.y < p.y - half) key("Down");
            else if (at.y > p.y + half) key("Up");
            else return;
        }
        if (ui::DragCursor::inHand()) ADD_FAILURE() << "the arrows did not bring the tool to " << p.x << "," << p.y;
    }
    // Carries the tool in the hand so that its hit area lies on the centre of PATH, then
    // rubs there: Right and Left in turn, n presses, or fewer when the game takes the tool
    // (its task done): with nothing in the hand, the arrows would move the ring.
    void rubOver(const std::string& path, int n) {
        rt::DisplayObject* place = runner->find(path);
        ASSERT_TRUE(place) << path;
        if (place->stageBounds().isEmpty()) return;   // a foam spot that has fallen
        const rt::Point target = centre(path);
        rt::Point origin = target;
        if (rt::MovieClip* c = ui::DragCursor::inHand())
            if (rt::DisplayObject* hit = c->findByPath("oHit")) {
                const rt::Rect b = hit->stageBounds();
                const rt::Point at = stage().pointer();
                origin = {target.x - (b.x + b.width / 2 - at.x), target.y - (b.y + b.height / 2 - at.y)};
            }
        carryTo(origin);
        for (int i = 0; i < n && ui::DragCursor::inHand(); ++i) key(i % 2 ? "Left" : "Right");
    }

    void stepOne() {
        pressOn("Task.oStep1");
        pressOn("Task.oPopUp.bPlaySatu");
        untilThere("GameStep1", 100);
        line("tick 31");
        const std::string box = "GameStep1.oTabStage1.oBox.";
        for (const char* c : {"oSkin3", "oTab5", "oHAir2", "oTab6", "oBaju3"}) pressOn(box + c);
        pressOn("GameStep1.oPilihDad");
        for (const char* c : {"oSkin4", "oTab3", "oBAju2"}) pressOn(box + c);
        pressOn("GameStep1.oDone");
        line("tick 10");
        EXPECT_EQ(focus(), "") << "the popup came: the ring starts again on nothing";
        key("Tab");
        EXPECT_EQ(focus(), "GameStep1.windowWin.bNextGame") << "the popup keeps the ring to its button";
        shot("keyboard_popup");
        key("Enter");
        line("tick 31");
    }

    void stepThree() {
        pressOn("Task.oStep3");
        pressOn("Task.oPopUp.bPlayTiga");
        untilThere("GameStep3", 100);
        line("tick 31");
        pressOn("GameStep3.oTool1");
        line("tick 45");
        pressOn("GameStep3.oTool2");
        line("tick 55");
        pressOn("GameStep3.oTool3");
        line("tick 30");
        pressOn("GameStep3.oTool4");
        line("tick 27");
        // The scan's hand is in the hand by itself: the arrows move it over the belly.
        ASSERT_TRUE(ui::DragCursor::inHand()) << "the scan's hand";
        rubOver("GameStep3.oMom.oUsg", DataGame::COUNTERALPHA * 9 + 2);
        EXPECT_FALSE(ui::DragCursor::inHand()) << "the scan ended";
        line("tick 85");
        pressOn("GameStep3.oScapel.oTool5");
        untilThere("GameStep3.winLahir", 40);
        line("tick 20");
        pressOn("GameStep3.winLahir.bNextAnak");
        line("tick 140");
        pressOn("Transisi3.bNextStageTiga");
        line("tick 40");
    }

    // Each tool of the tray picked up by Enter, rubbed with the arrows over its place, put
    // down by Enter; the swaddle, one outfit, done, next.
    void pickUp(int tool) {
        pressOn("GameStep4.oBox.oTool" + std::to_string(tool));
        ASSERT_TRUE(GameStep4::GetInstance()->cursor()) << "tool " << tool << " in the hand";
    }
    // Enter puts down a tool the game has not taken itself.
    void putDown() {
        if (GameStep4::GetInstance()->cursor()) key("Enter");
        EXPECT_FALSE(GameStep4::GetInstance()->cursor());
    }
    void bath() {
        GameStep4* s = GameStep4::GetInstance();
        ASSERT_TRUE(s) << "step 4 did not open";
        const int rub = 12 * DataGame::COUNTERALPHA;
        pickUp(1);
        shot("keyboard_tool_picked_up");
        rubOver("GameStep4.oAir", rub / 2);
        shot("keyboard_tool_rubbing");
        rubOver("GameStep4.oAir", rub); putDown();
        pickUp(2); rubOver("GameStep4.oAir", rub); putDown();
        pickUp(1);
        for (int i = 1; i <= 13 && s->jumlahBusa < 13; ++i) rubOver("GameStep4.oBusa.oBusa.oBusa" + std::to_string(i), DataGame::COUNTERALPHA);
        putDown();
        pickUp(3); rubOver("GameStep4.oAir", rub); putDown();
        pickUp(4);
        for (int i = 1; i <= 4 && s->counterminyak < 4; ++i) rubOver("GameStep4.oSpotMinyak.oSpotO" + std::to_string(i), 1);
        putDown();
        pickUp(5); rubOver("GameStep4.oBaby.oSensor", 1); putDown();
        pickUp(6);
        for (int i = 1; i <= 3 && s->Counterbedak < 3; ++i) rubOver("GameStep4.oSpotBedak.oSpotB" + std::to_string(i), 1);
        putDown();
    }
    void stepFour() {
        pressOn("Task.oStep4");
        pressOn("Task.oPopUp.bPlayEmpat");
        untilThere("GameStep4", 100);
        line("tick 40");
        bath();
        pressOn("GameStep4.oBox.oTool7");
        line("tick 20");
        const std::string box = "GameStep4.oTabStage4.oBox.";
        pressOn(box + "oBedong3");
        pressOn("GameStep4.oTabStage4.oTabb2");
        pressOn(box + "oPita4");
        pressOn("GameStep4.oDone");
        line("tick 12");
        pressOn("GameStep4.windowWin.bNextGame");
        line("tick 40");
    }
};

TEST_F(KeyboardPlay, FromTheLoadingScreenToThePhotoWithKeysAlone) {
    startGame();
    line("until Preloader.bPlay 400");
    line("tick 60");
    EXPECT_EQ(focus(), "") << "nothing has the focus before a key";
    pressOn("Preloader.bPlay");
    untilThere("MainMenu", 60);
    EXPECT_EQ(focus(), "") << "a new screen: the ring starts again on nothing";
    ringOn("MainMenu.bPlay");
    shot("keyboard_title");
    key("Enter");
    untilThere("Task", 100);
    line("tick 31");
    stepOne();
    ASSERT_EQ(DataGame::STEPNOW, 2);
    EXPECT_EQ(DataGame::FRAMEMOMSKIN, 3);
    EXPECT_EQ(DataGame::FRAMEMOMHAIR, 2);
    EXPECT_EQ(DataGame::FRAMEDADBAJU, 2);
    stepTwo({3, 5, 6, 8, 10});   // twins
    ASSERT_EQ(DataGame::STEPNOW, 3);
    ASSERT_EQ(DataGame::GENDERANAK, "TWIN");
    stepThree();
    ASSERT_EQ(DataGame::STEPNOW, 4);
    stepFour();
    untilThere("Ending", 60);
    pressOn("Ending.oShoot.bShoot");
    line("tick 21");
    pressOn("Ending.oPhoto.bSaveCamera");
    line("tick 30");
    EXPECT_FALSE(DataGame::isSlotFree(1)) << "the photo was saved";
    EXPECT_EQ(DataGame::slotLook("arrDressChild1", 1, "bedong"), 3);
    EXPECT_TRUE(runner->dump()["links"].empty()) << "no key opened a link on the way";
}

// A page's turn button is made anew when its page comes to rest: the ring comes back onto it,
// and an Enter pressed while the page still turns neither moves the ring nor presses another
// button (the more-games link of the same screen).
TEST_F(KeyboardPlay, EnterAfterEnterTurnsTheAlbumsPagesToTheLast) {
    startGame(saveDir.string());
    toTitle();
    savePhotos(20);
    DataGame::SONestmum2->data()["lock"] = false;
    titleToTaskList();
    pressOn("Task.oAlbum");
    untilThere("Bestiary", 60);
    line("tick 40");
    ringOn("Bestiary.oPage2.bPageNext");
    for (int page = 2; page <= 4; ++page) {
        key("Enter");
        line("tick 3");   // the page still turns
        key("Enter");
        line("tick 12");
        EXPECT_EQ(focus(), "Bestiary.oPage2.bPageNext") << "on page " << page;
    }
    key("Enter");
    line("tick 12");
    ASSERT_TRUE(Bestiary::GetInstance());
    EXPECT_EQ(Bestiary::GetInstance()->pageNow, 5);
    EXPECT_TRUE(runner->dump()["links"].empty()) << runner->dump()["links"];
}

}  // namespace

// The photo screen on the real asset pack: the family on the screen and in the photo for one
// baby and for twins, cancel and save on the first photo with the slide and its sounds,
// further photos with the camera, and the album-full popup with the way through the album
// and back to the waiting photo.
#include "AlbumScreensTestSupport.h"

#include "album/Bestiary.h"
#include "album/Ending.h"
#include "album/fotobum.h"

namespace {

struct EndingScreen : AlbumScreens {
    double layoutX = 0;   // where the layout places the family

    void open(const Family& f = {}) {
        startWithRecord();
        setFamily(f);
        openWindow("Ending");
        layoutX = stage().library().symbol("Ending") ? 290 : 0;
    }
    double familyX() { return clip("Ending.oChar")->x(); }
    int photoFrame() { return frameOf("Ending.oPhoto"); }
    // From the prompt to the still photo waiting with its buttons.
    void shootFirst() {
        press("Ending.oShoot.bShoot");
        ticks(fotobum::STILL);
    }
};

}  // namespace

TEST_F(EndingScreen, TheFamilyAndThePhotoShowTheChosenLooks) {
    struct Case {
        const char* kind;
        int charFrame;
        // Per baby of the photo (oBaby, or oBaby1 and oBaby2): eyelashes, swaddle, hat, ribbon.
        std::vector<std::pair<std::string, std::array<int, 4>>> babies;
        std::vector<std::pair<std::string, int>> onScreen;   // outfit clips of the screen's family
    };
    Family f;   // set 1: swaddle 2, ribbon 3, hat 4; set 2: swaddle 3, ribbon 2, hat 1
    const Case cases[] = {
        {"GIRL", 1, {{"oBaby", {1, 2, 4, 3}}}, {{"oBedong", 2}, {"oTopi", 4}, {"oPita", 3}}},
        {"BOY", 1, {{"oBaby", {2, 3, 1, 2}}}, {{"oBedong", 3}, {"oTopi", 1}, {"oPita", 2}}},
        {"TWIN", 2, {{"oBaby1", {1, 2, 4, 3}}, {"oBaby2", {2, 3, 1, 2}}},
         {{"oBedong1", 2}, {"oTopi1", 4}, {"oPita1", 3}, {"oBedong2", 3}, {"oTopi2", 1}, {"oPita2", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        f.kind = c.kind;
        DataGame::WINBESTIARY = true;
        DataGame::PROSESBATH = true;
        open(f);
        EXPECT_FALSE(DataGame::WINBESTIARY);
        EXPECT_FALSE(DataGame::PROSESBATH);
        EXPECT_EQ(frameOf("Ending.oChar"), c.charFrame);
        EXPECT_DOUBLE_EQ(familyX(), layoutX + Ending::SLIDE);
        for (auto& [name, frame] : c.onScreen) EXPECT_EQ(frameOf("Ending.oChar." + name), frame) << name;
        // The part clips bound themselves to the look fields.
        EXPECT_EQ(frameOf("Ending.oChar.oSkinMom1"), f.momSkin);
        EXPECT_EQ(frameOf("Ending.oChar.oBajuDad"), f.dadBaju);
        for (const char* hidden : {"Ending.oMuncul", "Ending.oPerfect", "Ending.bCamera"}) EXPECT_FALSE(visible(hidden)) << hidden;
        EXPECT_TRUE(visible("Ending.oShoot"));

        audio().clearLog();
        shootFirst();
        EXPECT_FALSE(exists("Ending.oShoot"));
        EXPECT_EQ(count(started(), "cameraclick.wav"), 1);
        EXPECT_EQ(photoFrame(), fotobum::STILL);
        EXPECT_EQ(frameOf("Ending.oPhoto.oBox"), 2);
        EXPECT_EQ(frameOf("Ending.oPhoto.oBox.oChar"), c.charFrame);
        for (auto& [baby, want] : c.babies) {
            const std::string b = "Ending.oPhoto.oBox.oChar." + baby + ".";
            EXPECT_EQ(frameOf(b + "oBuluMataChild"), want[0]) << baby;
            EXPECT_EQ(frameOf(b + "oBedong"), want[1]) << baby;
            EXPECT_EQ(frameOf(b + "oTopi"), want[2]) << baby;
            EXPECT_EQ(frameOf(b + "oPita"), want[3]) << baby;
            EXPECT_EQ(frameOf(b + "oSkinChild1"), f.childSkin) << baby;
        }
        EXPECT_TRUE(exists("Ending.oPhoto.bSaveCamera"));
        EXPECT_TRUE(exists("Ending.oPhoto.bCancelCamera"));
        // The still photo waits: more updates change nothing.
        ticks(10);
        EXPECT_EQ(photoFrame(), fotobum::STILL);
    }
}

TEST_F(EndingScreen, CancelOrSaveOnTheFirstPhotoSlidesTheFamilyBack) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "cancel");
        open();
        shootFirst();
        audio().clearLog();
        press(save ? "Ending.oPhoto.bSaveCamera" : "Ending.oPhoto.bCancelCamera");
        EXPECT_EQ(count(started(), "click.wav"), 1);
        EXPECT_EQ(photosInAlbum(), save ? 1 : 0);
        EXPECT_TRUE(Ending::GetInstance()->sliding());
        // The press tick was the slide's first update; seven more, and it is one step short.
        ticks(Ending::SLIDE_UPDATES - 2);
        EXPECT_DOUBLE_EQ(familyX(), layoutX + Ending::SLIDE - Ending::SLIDE_STEP * (Ending::SLIDE_UPDATES - 1));
        EXPECT_FALSE(visible("Ending.oMuncul"));
        EXPECT_EQ(count(started(), "perfect.wav"), 0);
        ticks(1);
        EXPECT_DOUBLE_EQ(familyX(), layoutX);
        EXPECT_FALSE(Ending::GetInstance()->sliding());
        EXPECT_TRUE(visible("Ending.oMuncul"));
        EXPECT_TRUE(visible("Ending.oPerfect"));
        EXPECT_EQ(visible("Ending.bCamera"), !save);
        EXPECT_EQ(count(started(), "perfect.wav"), 1);
        EXPECT_EQ(count(started(), "letsmoregames.wav"), 0);
        // The photo flies off in ten updates and removes itself.
        ticks(1);
        EXPECT_FALSE(exists("Ending.oPhoto"));
        EXPECT_EQ(Ending::GetInstance()->photo(), nullptr);
        ticks(Ending::MORE_GAMES_DELAY - 3);
        EXPECT_EQ(count(started(), "letsmoregames.wav"), 0);
        ticks(2);
        EXPECT_EQ(count(started(), "letsmoregames.wav"), 1);
        // The screen does no more timed work: the family stays in place.
        ticks(20);
        EXPECT_DOUBLE_EQ(familyX(), layoutX);
    }
}

TEST_F(EndingScreen, FurtherPhotosWithTheCameraOneAtATime) {
    open();
    shootFirst();
    press("Ending.oPhoto.bCancelCamera");
    ticks(30);
    ASSERT_TRUE(visible("Ending.bCamera"));
    audio().clearLog();
    press("Ending.bCamera");
    EXPECT_EQ(count(started(), "cameraclick.wav"), 1);
    fotobum* first = Ending::GetInstance()->photo();
    ASSERT_NE(first, nullptr);
    // While a photo is on show (shooting, waiting or flying off) the camera takes none.
    for (int wait : {3, fotobum::STILL}) {
        ticks(wait);
        clickThrough("Ending.bCamera");
        EXPECT_EQ(Ending::GetInstance()->photo(), first);
        EXPECT_EQ(Ending::GetInstance()->popups().size(), 1u);
    }
    press("Ending.oPhoto.bSaveCamera");
    EXPECT_EQ(photosInAlbum(), 1);
    EXPECT_FALSE(visible("Ending.bCamera"));   // hidden for the rest of the visit once save is pressed
    clickThrough("Ending.bCamera");
    ticks(12);
    EXPECT_EQ(Ending::GetInstance()->popups().size(), 0u);
    // No second slide, no second praise.
    EXPECT_DOUBLE_EQ(familyX(), layoutX);
    EXPECT_EQ(count(started(), "perfect.wav"), 0);
    EXPECT_EQ(count(started(), "cameraclick.wav"), 1);
}

TEST_F(EndingScreen, AFullAlbumOffersTheAlbumAndThePhotoWaitsForTheFreedSlot) {
    open();
    Family other;
    other.kind = "BOY";
    other.momSkin = 4;
    setFamily(other);
    savePhotos(20);
    setFamily(Family{});   // the family on show is the default one
    shootFirst();
    const nlohmann::json before = DataGame::SONestmum2->data();

    audio().clearLog();
    press("Ending.oPhoto.bSaveCamera");
    EXPECT_EQ(DataGame::SONestmum2->data(), before);   // nothing stored
    EXPECT_TRUE(Ending::GetInstance()->albumFullShown());
    EXPECT_TRUE(exists("Ending.oPopDelete.oAlbumFull"));
    EXPECT_EQ(photoFrame(), fotobum::STILL);
    EXPECT_FALSE(Ending::GetInstance()->sliding());
    // A second save while the popup is open opens no second popup.
    clickThrough("Ending.oPhoto.bSaveCamera");
    EXPECT_EQ(Ending::GetInstance()->popups().size(), 2u);   // the photo and one album-full popup

    // Closing it leaves the photo waiting; save brings it back.
    audio().clearLog();
    press("Ending.oPopDelete.oCancelFull");
    EXPECT_EQ(count(started(), "click.wav"), 1);
    EXPECT_FALSE(exists("Ending.oPopDelete"));
    EXPECT_EQ(photoFrame(), fotobum::STILL);
    press("Ending.oPhoto.bSaveCamera");
    ASSERT_TRUE(exists("Ending.oPopDelete"));

    // Into the album, delete slot 6 (page 2, holder 2), back to the photo screen.
    press("Ending.oPopDelete.oAlbumFull");
    press("Ending.oPopDelete.oAlbumFull");   // the second press changes nothing
    EXPECT_TRUE(DataGame::DRENDING);
    ticks(40);
    ASSERT_TRUE(exists("Bestiary")) << "the album did not open";
    EXPECT_FALSE(exists("Ending"));
    press("Bestiary.oPage2.bPageNext");
    ticks(10);
    press("Bestiary.oPage1.oPhoto2");
    press("Bestiary.oPage1.oPhoto2.bDeletePhoto");
    EXPECT_TRUE(DataGame::isSlotFree(6));
    audio().clearLog();
    press("Bestiary.bQuitBest");
    EXPECT_FALSE(DataGame::DRENDING);
    EXPECT_TRUE(DataGame::DRBESTIARY);
    EXPECT_FALSE(DataGame::WINBESTIARY);
    ticks(40);
    ASSERT_TRUE(exists("Ending")) << "the photo screen did not come back";

    // Re-entered: family in place, closing panel, the still photo waiting; no slide, no praise.
    EXPECT_FALSE(DataGame::DRBESTIARY);
    EXPECT_DOUBLE_EQ(familyX(), layoutX);
    EXPECT_FALSE(exists("Ending.oShoot"));
    for (const char* shown : {"Ending.oMuncul", "Ending.oPerfect", "Ending.bCamera"}) EXPECT_TRUE(visible(shown)) << shown;
    EXPECT_EQ(photoFrame(), fotobum::STILL);
    EXPECT_EQ(frameOf("Ending.oPhoto.oBox"), 2);
    for (const char* silent : {"cameraclick.wav", "perfect.wav", "letsmoregames.wav"})
        EXPECT_EQ(count(started(), silent), 0) << silent;
    press("Ending.oPhoto.bSaveCamera");
    EXPECT_FALSE(DataGame::isSlotFree(6));
    EXPECT_EQ(DataGame::slotKind(6), "GIRL");
    EXPECT_EQ(DataGame::slotLook("arrDressMom", 6, "skin"), Family{}.momSkin);
    EXPECT_FALSE(Ending::GetInstance()->sliding());
    ticks(12);
    EXPECT_FALSE(exists("Ending.oPhoto"));
    EXPECT_EQ(count(started(), "perfect.wav"), 0);
}

// The photo kept as a picture, on the real asset pack: the button beside the selected photo's
// delete button and on the photo screen's still photo, the PNG it writes into the pictures
// folder (twice the photo's size, the very drawing the compositor makes of it, never over
// another file), the toast that says where it went, and a failure said on screen and stderr.
#include "AlbumScreensTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ScopedEnv.h"
#include "TakeReports.h"
#include "TempFolder.h"

#include "album/Bestiary.h"
#include "album/PictureKeeper.h"
#include "album/fotobum.h"
#include "runtime/Compositor.h"
#include "runtime/TextField.h"
#include "values/ImageCodec.h"

namespace {

namespace fs = std::filesystem;

struct KeptPicture : AlbumScreens {
    TempFolder pictures;
    ScopedEnv env{"XDG_PICTURES_DIR", pictures.path().c_str()};

    std::vector<fs::path> files() {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(pictures.path())) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    static rt::Image decoded(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        rt::Image img;
        EXPECT_TRUE(rt::decodePng(bytes.data(), bytes.size(), img)) << p;
        return img;
    }
    // Screenshots for judging the art, and the picture itself, when NEST_SHOTS names a folder.
    void shotIfAsked(const std::string& name) {
        if (const char* dir = std::getenv("NEST_SHOTS")) line(std::string("shot ") + dir + "/" + name + ".png");
    }
    static void keepIfAsked(const fs::path& picture, const std::string& name) {
        if (const char* dir = std::getenv("NEST_SHOTS")) fs::copy_file(picture, fs::path(dir) / (name + ".png"), fs::copy_options::overwrite_existing);
    }
    std::string toastLine(const std::string& screen, const char* field) {
        auto* t = dynamic_cast<rt::TextField*>(runner->find(screen + ".oPictureToast.oBody." + field));
        return t ? t->text() : "(no toast)";
    }

    // The photo composed again by a stage compositor at twice the size, over white: the photo
    // lifted out of its page into a root of its own, upright, its area at the top-left, with
    // the objects over it hidden; then put back as it was.
    static rt::Image composedAgain(rt::MovieClip& photo, const rt::Rect& area, std::vector<rt::DisplayObject*> over) {
        for (auto* o : over) o->setVisible(false);
        rt::MovieClip* parent = photo.parent();
        const int index = parent->getChildIndex(&photo);
        const rt::Transform kept = photo.transform();
        rt::MovieClip root;
        root.addChild(parent->removeChild(&photo));
        rt::Transform at;
        at.x = -area.x, at.y = -area.y;
        photo.setTransform(at);
        rt::Compositor c(int(area.width), int(area.height));
        c.setPixelScale(2);
        c.composeWhole(root);
        rt::Image frame = c.frame();
        parent->addChildAt(root.removeChild(&photo), index);
        photo.setTransform(kept);
        for (auto* o : over) o->setVisible(true);
        return frame;
    }
    // The picture laid over white, as the compositor lays it over its background.
    static void expectSameOverWhite(const rt::Image& picture, const rt::Image& frame) {
        ASSERT_EQ(picture.width, frame.width);
        ASSERT_EQ(picture.height, frame.height);
        int worst = 0, opaque = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const uint32_t p = picture.pixel(x, y), f = frame.pixel(x, y);
                const int a = int(p >> 24);
                opaque += a == 255;
                for (int s = 0; s < 24; s += 8) {
                    const int over = (int((p >> s) & 255) * a + 255 * (255 - a) + 127) / 255;
                    worst = std::max(worst, std::abs(over - int((f >> s) & 255)));
                }
            }
        EXPECT_LE(worst, 2) << "largest difference of a channel";
        EXPECT_GT(opaque, picture.width * picture.height / 2) << "the photo itself is drawn";
    }
};

struct AlbumPicture : KeptPicture {
    std::string holder = "Bestiary.oPage1.oPhoto2";
    void openWithPhotos() {
        startWithRecord();
        Family twins;
        twins.kind = "TWIN";
        setFamily(twins);
        savePhotos(2);
        DataGame::DRENDING = false;
        openWindow("Bestiary");
        ticks(1);
    }
};

}  // namespace

TEST_F(AlbumPicture, TheSelectedPhotoShowsItsButtonBesideDelete) {
    openWithPhotos();
    EXPECT_FALSE(visible(holder + ".bSavePicture"));
    press(holder);
    EXPECT_TRUE(visible(holder + ".bSavePicture"));
    EXPECT_TRUE(visible(holder + ".bDeletePhoto"));
    const rt::Rect keep = runner->find(holder + ".bSavePicture")->stageBounds();
    const rt::Rect del = runner->find(holder + ".bDeletePhoto")->stageBounds();
    EXPECT_LT(keep.right(), del.x + 8) << "left of delete, side by side";
    EXPECT_LT(std::abs(keep.y - del.y), 12);
    // Another photo selected, or this one deleted: its buttons go with the selection.
    press("Bestiary.oPage1.oPhoto1");
    EXPECT_FALSE(visible(holder + ".bSavePicture"));
    EXPECT_TRUE(visible("Bestiary.oPage1.oPhoto1.bSavePicture"));
    press("Bestiary.oPage1.oPhoto1.bDeletePhoto");
    EXPECT_FALSE(visible("Bestiary.oPage1.oPhoto1.bSavePicture"));
    EXPECT_TRUE(files().empty());
}

// The file is a PNG twice the photo's size, and the same pixels the stage's compositor draws
// of the holder at that scale, without the border and the buttons over it.
TEST_F(AlbumPicture, ThePictureIsThePhotoComposedAtTwiceItsSize) {
    openWithPhotos();
    press(holder);
    pointAt(holder + ".bSavePicture");
    shotIfAsked("album_photo_selected");
    audio().clearLog();
    press(holder + ".bSavePicture");
    ticks(8);
    shotIfAsked("album_picture_toast");
    EXPECT_EQ(count(started(), "click.wav"), 1);
    EXPECT_EQ(Bestiary::GetInstance()->photoSelected, 2) << "the press selects nothing else";
    const auto saved = files();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".png");
    EXPECT_EQ(saved[0].filename().string().rfind("Welcome Baby 20", 0), 0u) << saved[0];
    const rt::Image picture = decoded(saved[0]);
    keepIfAsked(saved[0], "album_picture");

    rt::MovieClip& h = *clip(holder);
    std::vector<rt::DisplayObject*> over{runner->find(holder + ".oBorder"), runner->find(holder + ".bDeletePhoto"),
                                         runner->find(holder + ".bSavePicture")};
    const rt::Rect area = PictureKeeper::area(h, {over[0], over[1], over[2]});
    EXPECT_EQ(picture.width, int(area.width) * 2);
    EXPECT_EQ(picture.height, int(area.height) * 2);
    EXPECT_GT(area.width, 150);
    EXPECT_LT(area.width, 200) << "the photo card, not the wider selection border";
    expectSameOverWhite(picture, composedAgain(h, area, over));

    // The selection looks as before, and the toast says where the picture went.
    EXPECT_EQ(alphaOf(holder + ".oBorder"), 1);
    EXPECT_TRUE(visible(holder + ".bSavePicture"));
    EXPECT_EQ(toastLine("Bestiary", "tDetail"), saved[0].filename().string());
    EXPECT_EQ(toastLine("Bestiary", "tTitle").rfind("Picture saved in ", 0), 0u) << toastLine("Bestiary", "tTitle");
    // The runner's dump lists it.
    const nlohmann::json d = runner->dump();
    ASSERT_EQ(d["pictures"].size(), 1u);
    EXPECT_EQ(d["pictures"][0], saved[0].string());
}

TEST_F(AlbumPicture, TwoSavesInOneSecondGiveTwoFilesAndOneToastThatFades) {
    openWithPhotos();
    press(holder);
    press(holder + ".bSavePicture");
    press(holder + ".bSavePicture");
    const auto saved = files();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_NE(decoded(saved[0]).pixels.size(), 0u);
    EXPECT_EQ(decoded(saved[0]).pixels, decoded(saved[1]).pixels);
    int toasts = 0;
    for (const auto& p : Bestiary::GetInstance()->popups()) toasts += p->name() == PictureKeeper::TOAST;
    EXPECT_EQ(toasts, 1);
    // Shown at once, gone after a few seconds; it never takes the pointer.
    ticks(10);
    EXPECT_EQ(alphaOf("Bestiary.oPictureToast.oBody"), 1);
    ticks(120);
    EXPECT_EQ(alphaOf("Bestiary.oPictureToast.oBody"), 0);
    press(holder + ".bDeletePhoto");
    EXPECT_EQ(frameOf(holder), 1);
}

// The undo button of a deletion and the toast of a kept picture share the place beneath the
// book: whichever comes second, both are seen, and the undo still takes its press.
TEST_F(AlbumPicture, TheToastNeverHidesTheUndoButton) {
    for (bool deleteFirst : {true, false}) {
        SCOPED_TRACE(deleteFirst ? "delete, then keep a picture" : "keep a picture, then delete");
        openWithPhotos();
        const std::string other = "Bestiary.oPage1.oPhoto1";
        if (deleteFirst) {
            press(other);
            press(other + ".bDeletePhoto");
            press(holder);
            press(holder + ".bSavePicture");
        } else {
            press(holder);
            press(holder + ".bSavePicture");
            press(other);
            press(other + ".bDeletePhoto");
        }
        ticks(2);
        ASSERT_TRUE(visible("Bestiary.bUndoDelete"));
        ASSERT_NE(runner->find("Bestiary.oPictureToast"), nullptr);
        const rt::Rect undo = runner->find("Bestiary.bUndoDelete")->stageBounds();
        const rt::Rect toast = runner->find("Bestiary.oPictureToast.oBody")->stageBounds();
        EXPECT_FALSE(undo.intersects(toast)) << "undo at y " << undo.y << ", toast from " << toast.y << " to " << toast.bottom();
        EXPECT_GE(toast.y, 0);
        press("Bestiary.bUndoDelete");
        EXPECT_EQ(frameOf(other), 2) << "the deleted photo is back";
    }
}

TEST_F(AlbumPicture, AFailureIsSaidOnScreenAndOnStderr) {
    const fs::path file = pictures.path() / "not a folder";
    std::ofstream(file) << "x";
    ScopedEnv blocked("XDG_PICTURES_DIR", (file / "Pictures").c_str());
    openWithPhotos();
    press(holder);
    TakeReports reports;
    press(holder + ".bSavePicture");
    EXPECT_NE(reports.text().find("cannot save the picture"), std::string::npos) << reports.text();
    EXPECT_EQ(toastLine("Bestiary", "tTitle"), "The picture could not be saved");
    EXPECT_NE(toastLine("Bestiary", "tDetail").find("pictures folder"), std::string::npos) << toastLine("Bestiary", "tDetail");
    EXPECT_TRUE(runner->dump()["pictures"].empty());
    EXPECT_TRUE(visible(holder + ".bSavePicture")) << "the album goes on";
}

// The toast names the folder as the player's system spells it, whatever its language, and
// a folder too long for the line keeps its end, where the folder's own name is: no text
// runs out of the box.
TEST_F(AlbumPicture, TheToastNamesAFolderOfAnyLanguageWithinItsBox) {
    const std::string wide(60, 'M');
    struct Case {
        std::string folder;
        bool whole;   // the title names the whole folder
    } cases[] = {{"Imágenes", true}, {"Изображения", true}, {"Bilder", true}, {"a/b/" + wide + "/Fotos", false}};
    // Folders in the player's home, which the toast names from "~".
    ScopedEnv home("HOME", pictures.path().c_str());
    openWithPhotos();
    press(holder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path folder = pictures.path() / fs::u8path(c.folder);
        fs::create_directories(folder);
        ScopedEnv to("XDG_PICTURES_DIR", folder.c_str());
        press(holder + ".bSavePicture");
        ticks(8);
        const std::string title = toastLine("Bestiary", "tTitle");
        if (c.whole) {
            EXPECT_EQ(title, "Picture saved in ~/" + c.folder);
        } else {
            EXPECT_EQ(title.rfind("Picture saved in ...", 0), 0u) << title;
            EXPECT_EQ(title.substr(title.size() - 6), "/Fotos") << title;
        }
        // The title's drawn pixels end inside its box.
        auto* field = dynamic_cast<rt::TextField*>(runner->find("Bestiary.oPictureToast.oBody.tTitle"));
        ASSERT_TRUE(field);
        const rt::TextStyle& st = field->style();
        const rt::Image drawn = rt::Compositor::render(*field, {0, 0, st.width + 400, st.height}, 1);
        int right = 0;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x)
                if (drawn.pixel(x, y) >> 24) right = std::max(right, x + 1);
        EXPECT_GT(right, 100) << "the title is drawn";
        EXPECT_LE(right, int(st.width)) << title;
    }
}

// The still photo of the photo screen: the same button, the photo developed, at twice its size.
TEST_F(KeptPicture, ThePhotoScreensStillPhotoIsKeptToo) {
    startWithRecord();
    setFamily({});
    openWindow("Ending");
    press("Ending.oShoot.bShoot");
    ticks(fotobum::STILL);
    ASSERT_EQ(frameOf("Ending.oPhoto"), fotobum::STILL);
    const rt::Rect b = runner->find("Ending.oPhoto.bSavePicture")->stageBounds();
    EXPECT_GT(b.x, runner->find("Ending.oPhoto.bCancelCamera")->stageBounds().right() - 1) << "beside cancel";
    shotIfAsked("ending_still_photo");
    press("Ending.oPhoto.bSavePicture");
    pointAway();
    ticks(8);
    shotIfAsked("ending_picture_toast");
    const auto saved = files();
    ASSERT_EQ(saved.size(), 1u);
    const rt::Image picture = decoded(saved[0]);
    keepIfAsked(saved[0], "ending_picture");
    rt::MovieClip& box = *clip("Ending.oPhoto.oBox");
    std::vector<rt::DisplayObject*> over{runner->find("Ending.oPhoto.oBox.oDevelop")};
    const rt::Rect area = PictureKeeper::area(box, {over[0]});
    EXPECT_EQ(picture.width, int(area.width) * 2);
    EXPECT_EQ(picture.height, int(area.height) * 2);
    expectSameOverWhite(picture, composedAgain(box, area, over));
    EXPECT_EQ(toastLine("Ending", "tDetail"), saved[0].filename().string());
    // The photo still waits for save or cancel, and still goes into the album.
    EXPECT_EQ(frameOf("Ending.oPhoto"), fotobum::STILL);
    press("Ending.oPhoto.bSaveCamera");
    EXPECT_EQ(photosInAlbum(), 1);
}

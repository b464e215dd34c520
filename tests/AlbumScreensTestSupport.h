// The photo screen and the album on the real asset pack: a family set straight into the game
// state, album slots filled through the save operations, the screens opened as windows of the
// game state, and what the player sees of them (frames, visibility, sounds).
#pragma once
#include "StartupScreensTestSupport.h"

#include <string>

#include "runtime/LocalStore.h"

struct AlbumScreens : PackScreens {
    // The looks a run has chosen: one value per look field that the photo shows.
    struct Family {
        const char* kind = "GIRL";
        int dadSkin = 3, dadHair = 2, dadHairColor = 4, dadEye = 5, dadBaju = 2;
        int momSkin = 1, momHair = 3, momHairColor = 6, momEye = 7, momBaju = 3;
        int childSkin = 4, childHair = 2, childHairColor = 8, childEye = 3;
        int bedong1 = 2, pita1 = 3, topi1 = 4, bedong2 = 3, pita2 = 2, topi2 = 1;
    };

    static void setFamily(const Family& f) {
        DataGame::GENDERANAK = f.kind;
        DataGame::FRAMEDADSKIN = f.dadSkin;
        DataGame::FRAMEDADHAIR = f.dadHair;
        DataGame::FRAMEDADHAIRCOLOR = f.dadHairColor;
        DataGame::FRAMEDADEYE = f.dadEye;
        DataGame::FRAMEDADBAJU = f.dadBaju;
        DataGame::FRAMEMOMSKIN = f.momSkin;
        DataGame::FRAMEMOMHAIR = f.momHair;
        DataGame::FRAMEMOMHAIRCOLOR = f.momHairColor;
        DataGame::FRAMEMOMEYE = f.momEye;
        DataGame::FRAMEMOMBAJU = f.momBaju;
        DataGame::FRAMECHILDSKIN = f.childSkin;
        DataGame::FRAMECHILDHAIR = f.childHair;
        DataGame::FRAMECHILDHAIRCOLOR = f.childHairColor;
        DataGame::FRAMECHILDEYE = f.childEye;
        // Step 3 sets the eyelash field by kind; step 4 leaves it on the first twin.
        DataGame::FRAMECHILDBULUMATA = std::string(f.kind) == "BOY" ? 2 : 1;
        DataGame::FRAMEBEDONG1 = f.bedong1;
        DataGame::FRAMEPITA1 = f.pita1;
        DataGame::FRAMETOPI1 = f.topi1;
        DataGame::FRAMEBEDONG2 = f.bedong2;
        DataGame::FRAMEPITA2 = f.pita2;
        DataGame::FRAMETOPI2 = f.topi2;
    }

    // The game up to the title screen's record load, with nothing on screen.
    void startWithRecord(const std::string& saveDir = "") {
        startGame(saveDir);
        for (const char* name : {"cameraclick.wav", "perfect.wav", "letsmoregames.wav"})
            if (!stage().library().sound(name)) {
                auto d = std::make_shared<rt::SoundData>();
                d->name = name;
                d->samples.assign(44100 / 5, 0);
                stage().library().addSound(d);
            }
        DataGame::LOAD();
        main().KillWindow("Preloader");
    }

    // A screen shown as the window manager shows it after a fade, in the game state.
    void openWindow(const std::string& name) {
        for (const char* other : {"Task", "Ending", "Bestiary"}) main().KillWindow(other);
        main().ShowWindow(name);
        main().state = Main::State::STATE_GAME;
        ticks(1);
    }

    // Saves `count` photos of the family now in the look fields.
    static void savePhotos(int count) {
        for (int i = 0; i < count; ++i) DataGame::SAVEPHOTO();
    }

    static int photosInAlbum() {
        int n = 0;
        for (int slot = 1; slot <= 20; ++slot) n += DataGame::isSlotFree(slot) ? 0 : 1;
        return n;
    }

    bool visible(const std::string& path) {
        rt::DisplayObject* o = runner->find(path);
        return o && o->visible();
    }
    bool exists(const std::string& path) { return runner->find(path) != nullptr; }
    double alphaOf(const std::string& path) {
        rt::DisplayObject* o = runner->find(path);
        return o ? o->alpha() : -1;
    }
    // A click delivered to the clip itself, as if nothing lay over it (a popup's backdrop
    // takes the pointer; the screen must not rely on that alone).
    void clickThrough(const std::string& path) {
        auto* c = clip(path);
        ASSERT_TRUE(c) << path;
        rt::Event e(rt::Events::Click, c, c);
        c->dispatchEvent(e);
        ticks(1);
    }
    void shot(const std::string& file) { line("shot " + file); }
};

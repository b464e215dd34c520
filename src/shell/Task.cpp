// Task list: construction in the order of its steps, then the pointer handlers.
#include "shell/Task.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Requires.h"
#include "shell/ButtonRoutes.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "state/DataGame.h"
#include "sound/SoundGame.h"

RT_REGISTER_CLASS("Task", Task);
RT_REQUIRES("Task",
            rt::needChild("oStep1.oCentang"), rt::needChild("oStep2.oCentang"), rt::needChild("oStep3.oCentang"),
            rt::needChild("oStep4.oCentang"), rt::needFrames("oStep1", 3), rt::needFrames("oStep2", 3),
            rt::needFrames("oStep3", 3), rt::needFrames("oStep4", 3), rt::needFrames("oPopUp", 5),
            rt::needChild("oPopUp.bPlaySatu"), rt::needChild("oPopUp.bPlayDua"), rt::needChild("oPopUp.bPlayTiga"),
            rt::needChild("oPopUp.bPlayEmpat"), rt::needChild("oAlbum.oPendar"), rt::needFrames("oAlbum", 2),
            rt::needChild("oPopUpAlbum"), rt::needChild("oComplete"), rt::needChild("bMoreGames"));

Task* Task::GetInstance() { return s_instance; }

Task::~Task() {
    if (s_instance == this) s_instance = nullptr;
}

rt::MovieClip* Task::step(int n) const { return clip(STEP + std::to_string(n)); }

Task::Task() {
    s_instance = this;
    auto tick = [this](int n) { return step(n) ? step(n)->clip(TICK) : nullptr; };
    rt::MovieClip* album = clip(ALBUM);
    rt::MovieClip* albumPopup = clip(ALBUM_POPUP);
    rt::MovieClip* complete = clip(COMPLETE);
    const bool locked = DataGame::isLocked();

    // 1.
    DataGame::WINBESTIARY = false;
    // 2.
    if (complete) {
        complete->setVisible(false);
        Global::setMouseEnable(complete, false);
    }
    // 3. The album opens once the game has been finished.
    if (album) {
        if (!locked) {
            album->gotoAndStop(2);
            album->setUseHandCursor(true);
            album->addEventListener(rt::Events::Click, [this](rt::Event& e) { onAlbumClick(e); });
            album->addEventListener(rt::Events::MouseOver, [albumPopup](rt::Event&) {
                if (albumPopup) albumPopup->setVisible(true);
            });
            album->addEventListener(rt::Events::MouseOut, [albumPopup](rt::Event&) {
                if (albumPopup) albumPopup->setVisible(false);
            });
        } else if (rt::MovieClip* glow = album->clip(GLOW)) {
            glow->setVisible(false);
        }
    }
    // 4. The album popup never catches the pointer, so moving over it is not leaving the album.
    if (albumPopup) {
        albumPopup->setVisible(false);
        Global::setMouseEnable(albumPopup, false);
    }
    // 5.
    DataGame::FINISH = !locked;
    // 6.
    for (int n = 1; n <= 4; ++n)
        if (rt::MovieClip* t = tick(n)) Global::setMouseEnable(t, false);

    if (!DataGame::FINISH) {
        // 7. First play-through: the steps up to STEPNOW are open, the earlier ones ticked,
        // and only STEPNOW can be chosen.
        const int now = DataGame::STEPNOW;
        makeClickable(now);
        for (int n = 1; n <= 4; ++n)
            if (rt::MovieClip* t = tick(n)) t->setVisible(false);
        for (int n = 1; n <= now && n <= 4; ++n) {
            if (rt::MovieClip* s = step(n)) s->gotoAndStop(2);
            if (n < now)
                if (rt::MovieClip* t = tick(n)) t->setVisible(true);
        }
    } else {
        // 8. Replay: steps 1-3 open and ticked; step 4 only while BUKAST4.
        SoundGame::playSFX("SOUNDCHOOSEAGAME", "chooseagame.wav", DataGame::CHOOSEGAMEVOL);
        if (DataGame::BUKAST4) {
            if (rt::MovieClip* s = step(4)) s->gotoAndStop(2);
            makeClickable(4);
        } else {
            if (complete) complete->setVisible(true);
            if (rt::MovieClip* s = step(4)) s->gotoAndStop(1);
        }
        if (rt::MovieClip* t = tick(4)) t->setVisible(false);
        for (int n = 1; n <= 3; ++n) {
            if (rt::MovieClip* s = step(n)) s->gotoAndStop(2);
            makeClickable(n);
        }
    }
}

void Task::makeClickable(int n) {
    if (n < 1 || n > 4) return;
    rt::MovieClip* s = step(n);
    if (!s || m_clickable[n]) return;
    m_clickable[n] = true;
    s->setUseHandCursor(true);
    s->addEventListener(rt::Events::Click, [this](rt::Event& e) { onStepClick(e); });
}

// ---- handlers -----------------------------------------------------------------------

void Task::onStepClick(rt::Event& e) {
    auto* clicked = dynamic_cast<rt::MovieClip*>(e.currentTarget);
    if (!clicked) return;
    // 1. One click sound at a time.
    if (!SoundGame::SFX.soundIsPlaying("SOUNDCLICK")) ButtonRoutes::playClick();
    // 2.
    const int n = Global::getNumber(clicked->name());
    if (rt::MovieClip* popup = clip(POPUP)) popup->gotoAndStop(n + 1);
    // 3.
    for (int k = 1; k <= 4; ++k)
        if (rt::MovieClip* s = step(k); s && k != n && s->currentFrame() == 3) s->gotoAndStop(2);
    // 4.
    if (clicked->currentFrame() == 2) clicked->gotoAndStop(3);
}

void Task::onAlbumClick(rt::Event&) {
    ButtonRoutes::playClick();
    if (Main* m = Main::GetInstance()) m->changeWindowFromTo("Task", "Bestiary");
}

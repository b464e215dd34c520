// Loading screen: frame scripts, the loading check and the hand-over to the title screen.
//
// Sections: construction, frame scripts (in frame order), loading check.
#include "shell/Preloader.h"

#include <algorithm>

#include "platform/AudioPort.h"
#include "platform/SystemPort.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Stage.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "sound/SoundGame.h"

RT_REGISTER_CLASS("Preloader", Preloader);

namespace {
const ui::Layout L("Preloader");
const auto mLogo = L.child("mLogo", ui::frames(2));   // frame 2: the hover animation
const auto bURL = L.child("bURL");
const auto bPlay = L.child("bPlay");                  // from frame 306 on
const auto oBar = L.child("oBar");
const auto whole = L.require("", ui::frames(Preloader::FRAME_LAST));
}  // namespace

// ---- construction -------------------------------------------------------------------

Preloader::Preloader() {
    addFrameScript(1, [this] { frame1(); });
    addFrameScript(FRAME_LOGO_HOVER, [this] { frame82(); });
    addFrameScript(FRAME_WAIT, [this] { stop(); });
    addFrameScript(FRAME_PLAY, [this] { frame306(); });
    addFrameScript(FRAME_LOOP_END, [this] { gotoAndPlay(FRAME_LOOP_START); });
    addFrameScript(FRAME_LAST, [this] { frame340(); });
    play();
}

Preloader::~Preloader() {
    if (m_check)
        if (rt::Stage* s = rt::Stage::current()) s->removeEnterFrameListener(m_check);
}

// ---- frame scripts ------------------------------------------------------------------

void Preloader::frame1() {
    // The frame comes round again only through a goto; bindings made twice are one.
    bind(mLogo, &Preloader::onLinkPress, ui::Press | ui::Silent);
    bind(bURL, &Preloader::onLinkPress, ui::Press | ui::Silent);
    rt::Stage* s = rt::Stage::current();
    uint64_t total = s && s->platform().system ? s->platform().system->totalBytes() : 0;
    bytestotal = total == 0 ? FALLBACK_TOTAL : total;
    if (s && !m_check) m_check = s->addEnterFrameListener([this] { checkLoading(); });
    showProgress(0);
}

void Preloader::frame82() { on(get(mLogo), rt::Events::MouseOver, &Preloader::onLogoOver); }

void Preloader::frame306() {
    // Once: a second press during frames 334-340 does not start again.
    bind(bPlay, &Preloader::exitScreen, ui::Press | ui::Silent | ui::Once);
    on(bPlay, rt::Events::MouseOver, &Preloader::onLogoOver);
}

void Preloader::onLinkPress(rt::Event& e) { Global::moreSplash(&e); }

void Preloader::onLogoOver() {
    if (rt::MovieClip* logo = get(mLogo)) logo->gotoAndStop(2);
}

void Preloader::exitScreen() {
    gotoAndPlay(FRAME_EXIT);
}

void Preloader::frame340() {
    stop();
    SoundGame::BGM.stopAllSounds();
    SoundGame::SFX.stopAllSounds();
    if (rt::Stage* s = rt::Stage::current(); s && s->platform().audio) s->platform().audio->stopAll();
    if (Main* m = Main::GetInstance()) {
        // Killing ends this window's life at the end of the tick; nothing of it runs after.
        m->KillWindow("Preloader");
        m->ShowWindow("MainMenu");
    }
}

// ---- loading check ------------------------------------------------------------------

void Preloader::checkLoading() {
    rt::Stage* s = rt::Stage::current();
    uint64_t loaded = s && s->platform().system ? s->platform().system->loadedBytes() : 0;
    if (loaded >= bytestotal && currentFrame() == FRAME_WAIT) {
        gotoAndPlay(FRAME_WAIT + 1);
        if (s) s->removeEnterFrameListener(m_check);  // the check ends for good
        m_check = 0;
    }
    showProgress(loaded);
}

void Preloader::showProgress(uint64_t loaded) {
    // The bar moves with the frames up to the wait, and no further than the bytes loaded, so
    // that it stands still while loading holds the screen.
    rt::MovieClip* bar = get(oBar);
    if (!bar) return;
    double byFrames = std::min(1.0, double(currentFrame()) / FRAME_WAIT);
    double byBytes = bytestotal ? std::min(1.0, double(loaded) / double(bytestotal)) : 1.0;
    if (currentFrame() > FRAME_WAIT) byBytes = 1.0;
    bar->setScaleX(std::max(0.02, std::min(byFrames, byBytes)));
}

// Placeholder windows: the back button's hover and click.
#include "shell/ScreenPlaceholder.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Requires.h"
#include "shell/ButtonRoutes.h"
#include "shell/Main.h"

RT_REGISTER_CLASS("ScreenPlaceholder", ScreenPlaceholder);
RT_REQUIRES("GameStep1", rt::needChild("oBack"), rt::needFrames("oBack", 2));
RT_REQUIRES("GameStep2", rt::needChild("oBack"), rt::needFrames("oBack", 2));
RT_REQUIRES("GameStep3", rt::needChild("oBack"), rt::needFrames("oBack", 2));
RT_REQUIRES("GameStep4", rt::needChild("oBack"), rt::needFrames("oBack", 2));
RT_REQUIRES("Ending", rt::needChild("oBack"), rt::needFrames("oBack", 2));
RT_REQUIRES("Bestiary", rt::needChild("oBack"), rt::needFrames("oBack", 2));

namespace {
const char* const kBack = "oBack";
}

ScreenPlaceholder::ScreenPlaceholder() {
    rt::MovieClip* back = clip(kBack);
    if (!back) return;
    back->stop();
    back->setUseHandCursor(true);
    back->addEventListener(rt::Events::MouseOver, [back](rt::Event&) { back->gotoAndStop(2); });
    back->addEventListener(rt::Events::MouseOut, [back](rt::Event&) { back->gotoAndStop(1); });
    back->addEventListener(rt::Events::Click, [this](rt::Event&) { onBackClick(); });
}

void ScreenPlaceholder::onBackClick() {
    Main* main = Main::GetInstance();
    // Only once: a second click while the fade runs would restart it.
    if (!main || main->state == Main::State::STATE_FADEIN || main->state == Main::State::STATE_FADEOUT) return;
    ButtonRoutes::playClick();
    main->changeWindowFromTo(name(), "Task");
}

// The mute button's frames and click.
#include "sound/SoundButton.h"

#include "runtime/ClassRegistry.h"
#include "sound/SoundGame.h"

RT_REGISTER_CLASS("SoundButton", SoundButton);

SoundButton::SoundButton() {
    gotoAndStop(SoundGame::isMuted ? 2 : 1);
    setUseHandCursor(true);  // clickable like every other button of the screen
    addEventListener(rt::Events::Click, &SoundButton::toggleSound);
}

void SoundButton::toggleSound(rt::Event& e) {
    if (SoundGame::isMuted)
        SoundGame::unmuteSound();
    else
        SoundGame::muteSound();
    SoundGame::isMuted = !SoundGame::isMuted;
    if (auto* button = dynamic_cast<rt::MovieClip*>(e.currentTarget)) button->gotoAndStop(SoundGame::isMuted ? 2 : 1);
}

// The mute button's frames and click.
#include "sound/SoundButton.h"

#include "runtime/ClassRegistry.h"
#include "sound/SoundGame.h"
#include "ui/Binding.h"

RT_REGISTER_CLASS("SoundButton", SoundButton);

SoundButton::SoundButton() {
    gotoAndStop(SoundGame::isMuted ? 2 : 1);
    ui::bind(this, rt::handlerKey(this, &SoundButton::toggleSound), [this](const ui::Clicked&) { toggleSound(); },
             ui::Silent);
}

void SoundButton::toggleSound() {
    if (SoundGame::isMuted)
        SoundGame::unmuteSound();
    else
        SoundGame::muteSound();
    SoundGame::isMuted = !SoundGame::isMuted;
    gotoAndStop(SoundGame::isMuted ? 2 : 1);
}

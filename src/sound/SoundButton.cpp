// The mute button's frames and click.
#include "sound/SoundButton.h"

#include <vector>

#include "runtime/ClassRegistry.h"
#include "sound/SoundGame.h"
#include "ui/Binding.h"

// Keeps the live mute buttons in step with one game-wide flag. Each button joins a shared list
// when built, and a click goes through setGameMuted, which changes the sound, then the flag, then
// the frame of each listed button.
RT_REGISTER_CLASS("SoundButton", SoundButton);

namespace {
std::vector<SoundButton*>& liveButtons() {
    static std::vector<SoundButton*> buttons;
    return buttons;
}
}  // namespace

SoundButton::SoundButton() {
    liveButtons().push_back(this);
    gotoAndStop(SoundGame::isMuted ? 2 : 1);
    ui::bind(this, rt::handlerKey(this, &SoundButton::toggleSound), [this](const ui::Clicked&) { toggleSound(); },
             ui::Silent);
}

// Leaving the list here keeps setGameMuted from calling a destroyed button.
SoundButton::~SoundButton() { std::erase(liveButtons(), this); }

void SoundButton::setGameMuted(bool muted) {
    // Asking for the state already set changes neither the sound nor the frames.
    if (muted == SoundGame::isMuted) return;
    if (muted)
        SoundGame::muteSound();
    else
        SoundGame::unmuteSound();
    SoundGame::isMuted = muted;
    for (SoundButton* b : liveButtons()) b->gotoAndStop(muted ? 2 : 1);
}

void SoundButton::toggleSound() { setGameMuted(!SoundGame::isMuted); }

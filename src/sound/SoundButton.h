// The mute button: a plain two-frame clip, frame 1 sound on, frame 2 sound off. It shows the
// game-wide mute when created and switches it on click; it plays no click sound.
#pragma once
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class SoundButton : public rt::MovieClip {
public:
    SoundButton();
    ~SoundButton() override;
    void toggleSound();                      // click handler: flip the mute, show it on this button
    static void setGameMuted(bool muted);    // the mute set from outside the game (the page's options): every live button shows it
};

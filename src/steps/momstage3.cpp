// The hospital mother's frame scripts.
#include "steps/momstage3.h"

#include "runtime/ClassRegistry.h"
#include "sound/SoundGame.h"

RT_REGISTER_CLASS("momstage3", momstage3);

momstage3::momstage3() {
    addFrameScript(101, [] { SoundGame::playSFX("SOUNDGEL", "gel.wav", 0.8); });
    addFrameScript(176, [] { SoundGame::playSFX("SOUNDSMILE", "smile.wav", 0.7); });
    addFrameScript(211, [] { SoundGame::playSFX("SOUNDOKSIGEN", "oksigen.wav", 2.5); });
    addFrameScript(288, [] { SoundGame::playSFX("SOUNDSMILE", "smile.wav", 0.7); });
}

// The stops are taken on entering the frame, not in the deferred script: the screen looks
// at these frames in the same broadcast and moves her on at once (113 to 114, 87 and 330 to
// 1), and a script queued for a frame she has left no longer runs.
void momstage3::onFrameEntered(int frame) {
    switch (frame) {
    case FRAME_INFUS_END:
    case FRAME_CREAM_END:
    case FRAME_SCAN_END:
    case FRAME_SCAPEL_END:
        rest();
        break;
    default: break;
    }
}

// Frame scripts of the juice box; the frames are those of its timeline in the library.
#include "steps/BoxUiJusAnim.h"

#include "runtime/ClassRegistry.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "steps/GameStep2.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("BOXUIJUSANIM", BoxUiJusAnim);

namespace {
constexpr int READY = 160;   // the juice is ready
const ui::Layout L("BOXUIJUSANIM");
const char* const kHint = "HINT5";   // the start button's hint
const auto juiceBox = L.require("", ui::framesAndLabels(READY, {kHint}));

void stageTarget(const BoxUiJusAnim& box) {
    if (GameStep2* s = ui::screenOf<GameStep2>(box)) s->onClickBahan();
}
}  // namespace

BoxUiJusAnim::BoxUiJusAnim() {
    // Waiting for fruit 1, after fruit 1, after fruit 2.
    for (int frame : {1, 11, 21}) addFrameScript(frame, [this] { waitHere(); });
    // The milk jug waits for its click.
    addFrameScript(32, [this] {
        waitHere();
        stageTarget(*this);
    });
    addFrameScript(33, [] { SoundGame::playSFX("SOUNDLIQUID", "juice.wav", 1.2); });
    // The start button's hint plays on in a loop until it is clicked.
    addFrameScript(59, [this] { stageTarget(*this); });
    addFrameScript(83, [this] { gotoAndStop(kHint); });
    addFrameScript(94, [] { SoundGame::playSFX("SOUNDMIXER", "mixer.wav", 0.6); });
    addFrameScript(129, [] { SoundGame::playSFX("SOUNDLIQUID", "juice.wav", 1.2); });
    addFrameScript(146, [] { SoundGame::playSFX("SOUNDTRUE", DataGame::TRUE, DataGame::TRUEVOL); });
    addFrameScript(READY, [this] { waitHere(); });
}

void BoxUiJusAnim::waitHere() {
    rest();
}

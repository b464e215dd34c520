// The birth popup's frame scripts; the loop back to frame 31 is the library's action.
#include "steps/popuplahir.h"

#include "runtime/ClassRegistry.h"
#include "sound/SoundGame.h"
#include "steps/GameStep3.h"

RT_REGISTER_CLASS("popuplahir", popuplahir);

popuplahir::popuplahir() {
    addFrameScript(FRAME_SOUND, [] { SoundGame::playSFX("SOUNDONELAHIR", "done3.wav", 0.8); });
    addFrameScript(FRAME_LAST, [this] {
        RemoveDispatcher();
        if (GameStep3* step = ui::screenOf<GameStep3>(*this)) step->removeWindowLahir();
    });
}

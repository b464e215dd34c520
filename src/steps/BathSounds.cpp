// Frame effects of the bath baby and the oil and powder spots.
#include "steps/BathSounds.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Requires.h"
#include "sound/SoundGame.h"

RT_REGISTER_CLASS("bayimandistage4", BathSounds);
RT_REGISTER_CLASS("BathOilSpot", BathSounds);
RT_REGISTER_CLASS("BathPowderSpot", BathSounds);
RT_REQUIRES("bayimandistage4", rt::needFrames("", 128));
RT_REQUIRES("BathOilSpot", rt::needFrames("", 16));
RT_REQUIRES("BathPowderSpot", rt::needFrames("", 17));

namespace {

struct FrameEffect {
    const char* symbol;
    int frame;
    const char* id;
    const char* asset;
    double volume;
};

const FrameEffect kEffects[] = {
    {"bayimandistage4", 107, "SOUNDBABYLAUGH", "babylaugh.wav", 1.0},   // the laugh of "hepi"
    {"BathOilSpot", 2, "SOUNDOIL", "oil.wav", 1.3},
    {"BathPowderSpot", 7, "SOUNDBEDAK", "bedak.wav", 1.5},
};

}  // namespace

BathSounds::BathSounds() {
    const std::string me = symbolName();
    for (const FrameEffect& f : kEffects)
        if (me == f.symbol)
            addFrameScript(f.frame, [f] { SoundGame::playSFX(f.id, f.asset, f.volume); });
}

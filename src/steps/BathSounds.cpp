// Frame effects of the bath baby and the oil and powder spots.
#include "steps/BathSounds.h"

#include "runtime/ClassRegistry.h"
#include "ui/Layout.h"
#include "sound/SoundGame.h"

// Three library symbols share one class: each clip looks up its own symbol name in a table while
// being constructed and hooks a sound onto the matching frame, so the sound starts when its
// timeline gets there.
RT_REGISTER_CLASS("bayimandistage4", BathSounds);
RT_REGISTER_CLASS("BathOilSpot", BathSounds);
RT_REGISTER_CLASS("BathPowderSpot", BathSounds);

namespace {

const auto bathBaby = ui::Layout("bayimandistage4").require("", ui::frames(128));
const auto oilSpot = ui::Layout("BathOilSpot").require("", ui::frames(16));
const auto powderSpot = ui::Layout("BathPowderSpot").require("", ui::frames(17));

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
    // The lambda copies its row, so the script needs nothing from the loop later; a symbol without
    // a row gets no script.
    for (const FrameEffect& f : kEffects)
        if (me == f.symbol)
            addFrameScript(f.frame, [f] { SoundGame::playSFX(f.id, f.asset, f.volume); });
}

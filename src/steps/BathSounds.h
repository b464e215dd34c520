// The sounds that clips of the bath step play on their own frames: the bath baby laughs,
// an oil spot glistens, a powder spot puffs. One class for the three symbols, driven by a
// table keyed by the symbol's name (the timelines themselves are library data).
#pragma once
#include "runtime/MovieClip.h"

class BathSounds : public rt::MovieClip {
public:
    BathSounds();
};

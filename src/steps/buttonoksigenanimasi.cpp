// The oxygen bottle's stops.
#include "steps/buttonoksigenanimasi.h"

#include "runtime/ClassRegistry.h"

// Rests at construction and on entering frames 1 and 40, each time dropping the subscription that
// advances it.
RT_REGISTER_CLASS("buttonoksigenanimasi", buttonoksigenanimasi);

buttonoksigenanimasi::buttonoksigenanimasi() {
    rest();
}

void buttonoksigenanimasi::onFrameEntered(int frame) {
    if (frame == 1 || frame == FRAME_OPEN) {
        rest();
    }
}

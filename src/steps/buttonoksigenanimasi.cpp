// The oxygen bottle's stops.
#include "steps/buttonoksigenanimasi.h"

#include "runtime/ClassRegistry.h"

RT_REGISTER_CLASS("buttonoksigenanimasi", buttonoksigenanimasi);

buttonoksigenanimasi::buttonoksigenanimasi() {
    stop();
    RemoveDispatcher();
}

void buttonoksigenanimasi::onFrameEntered(int frame) {
    if (frame == 1 || frame == FRAME_OPEN) {
        stop();
        RemoveDispatcher();
    }
}

// The tray stops advancing by the update on its resting frames.
#include "steps/mejaijoanim.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Requires.h"

RT_REGISTER_CLASS("mejaijoanim", mejaijoanim);
RT_REQUIRES("mejaijoanim", rt::needFrames("", 13));

mejaijoanim::mejaijoanim() {
    for (int restFrame : {6, 13}) addFrameScript(restFrame, [this] { rest(); });
}

// The tray stops advancing by the update on its resting frames.
#include "steps/mejaijoanim.h"

#include "runtime/ClassRegistry.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("mejaijoanim", mejaijoanim);
namespace {
const auto tray = ui::Layout("mejaijoanim").require("", ui::frames(13));
}  // namespace

mejaijoanim::mejaijoanim() {
    for (int restFrame : {6, 13}) addFrameScript(restFrame, [this] { rest(); });
}

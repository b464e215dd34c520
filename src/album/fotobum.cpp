// Photo popup: its two frame scripts and the start of its closing animation.
#include "album/fotobum.h"

#include "album/Ending.h"
#include "runtime/ClassRegistry.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("fotobum", fotobum);

namespace {
const ui::Layout L("fotobum");
const auto frames = L.require("", ui::frames(fotobum::LAST));
}  // namespace

fotobum::fotobum() {
    addFrameScript(STILL, [this] { onStill(); });
    addFrameScript(LAST, [this] { onLast(); });
}

void fotobum::playClosing() {
    runFrom(CLOSING);
}

void fotobum::onStill() {
    rest();
}

void fotobum::onLast() {
    rest();
    if (Ending* screen = ui::screenOf<Ending>(*this)) screen->removeChildPhoto();
}

// Album pages: the two frame scripts and the start of a turn.
#include "album/halamanbuku.h"

#include "album/Bestiary.h"
#include "runtime/ClassRegistry.h"
#include "ui/Layout.h"

// One class serves both page symbols: turn() sets the frames going, and the last frame's script
// stops them and reports to the album, if the clip stands on one.
RT_REGISTER_CLASS("halamanbuku", halamanbuku);
RT_REGISTER_CLASS("halamanbukukiri", halamanbuku);

namespace {
const ui::Layout R("halamanbuku");
// Both symbols are held to the same frame count, because they share one set of frame numbers.
const auto rightFrames = R.require("", ui::frames(halamanbuku::LAST));
const ui::Layout Lp("halamanbukukiri");
const auto leftFrames = Lp.require("", ui::frames(halamanbuku::LAST));
}  // namespace

halamanbuku::halamanbuku() {
    addFrameScript(REST, [this] { onRest(); });
    addFrameScript(LAST, [this] { onLast(); });
}

void halamanbuku::turn() {
    runFrom(TURN);
}

void halamanbuku::onRest() {
    rest();
}

void halamanbuku::onLast() {
    rest();
    if (Bestiary* album = ui::screenOf<Bestiary>(*this)) album->nextFramePage(*this);
}

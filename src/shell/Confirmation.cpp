// Exit confirmation.
#include "shell/Confirmation.h"

#include "platform/SystemPort.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Event.h"
#include "runtime/LocalStore.h"
#include "runtime/Stage.h"
#include "shell/Global.h"
#include "state/DataGame.h"

// Wires the window's two buttons without their click sound; leaving runs as notice, flush, then
// exit request, and does nothing without a current stage.
RT_REGISTER_CLASS("Confirmation", Confirmation);

namespace {
const ui::Layout L("Confirmation");
const auto bExit = L.child("bExit");
const auto bMoreGames = L.child("bMoreGames");
}  // namespace

Confirmation::Confirmation() {
    bind(bExit, &Confirmation::exitGame, ui::Silent);
    Global::bindMoreGames(get(bMoreGames), ui::Silent);
}

void Confirmation::exitGame() {
    rt::Stage* s = rt::Stage::current();
    if (!s) return;
    // Listeners hear the notice first; none of them can hold the exit back.
    rt::Event notice{rt::Events::Exiting};
    s->dispatchEvent(notice);
    // Flushed after the notice, so what listeners change in the record is written too, and before
    // the exit request, which may end the program.
    if (DataGame::SONestmum2) DataGame::SONestmum2->flush();
    if (s->platform().system) s->platform().system->requestExit();
}

// Exit confirmation.
#include "shell/Confirmation.h"

#include "platform/SystemPort.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Event.h"
#include "runtime/LocalStore.h"
#include "runtime/Requires.h"
#include "runtime/Stage.h"
#include "shell/Global.h"
#include "state/DataGame.h"

RT_REGISTER_CLASS("Confirmation", Confirmation);
RT_REQUIRES("Confirmation", rt::needChild("bExit"), rt::needChild("bMoreGames"));

Confirmation::Confirmation() {
    if (rt::MovieClip* exit = clip("bExit")) {
        exit->setUseHandCursor(true);
        exit->addEventListener(rt::Events::Click, [this](rt::Event&) { exitGame(); });
    }
    if (rt::MovieClip* more = clip("bMoreGames")) {
        more->setUseHandCursor(true);
        more->addEventListener(rt::Events::Click, [](rt::Event& e) { Global::moreGames(&e); });
    }
}

void Confirmation::exitGame() {
    rt::Stage* s = rt::Stage::current();
    if (!s) return;
    // Listeners hear the notice first; none of them can hold the exit back.
    rt::Event notice{rt::Events::Exiting};
    s->dispatchEvent(notice);
    if (DataGame::SONestmum2) DataGame::SONestmum2->flush();
    if (s->platform().system) s->platform().system->requestExit();
}

// Name and geometry utilities; promotional links.
#include "shell/Global.h"

#include "platform/SystemPort.h"
#include "runtime/DisplayObject.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "shell/GrownUpGate.h"
#include "ui/Binding.h"

// Name helpers pass straight to ui, while the link handlers build an address and hand it to
// open(), which either asks GrownUpGate or goes directly to openPastTheGate(). The gate calls
// openPastTheGate() itself once its ring is full, so both paths reach the platform in one place.
// Without a current stage no link opens, and siteLock() answers false.
std::string Global::getString(const std::string& name) { return ui::keyOf(name); }

int32_t Global::getNumber(const std::string& name) { return ui::indexOf(name); }

void Global::setMouseEnable(rt::MovieClip* clip, bool enabled) {
    if (!clip) return;
    clip->setMouseEnabled(enabled);
    clip->setMouseChildren(enabled);
}

bool Global::hitBox(const rt::DisplayObject* a, const rt::DisplayObject* b) {
    if (!a || !b) return false;
    return a->stageBounds().intersects(b->stageBounds());
}

// ---- promotional links --------------------------------------------------------------

void Global::open(const std::string& url) {
    if (grownUpGate) GrownUpGate::ask(url);
    else openPastTheGate(url);
}

void Global::openPastTheGate(const std::string& url) {
    rt::Stage* stage = rt::Stage::current();
    if (!stage || !stage->platform().system) return;
    stage->platform().system->openLink(url);  // the back end admits http and https only
}

void Global::keepSavedData() {
    rt::Stage* stage = rt::Stage::current();
    if (stage && stage->platform().system) stage->platform().system->keepSavedData();
}

// The tails begin with "&", so "?utm_source=" has to come first, and the address setting must not
// carry a query of its own.
void Global::moreSplash(rt::Event*) { open(linkWebsite + "?utm_source=" + GAME_ID + linkSplash); }
void Global::moreLogo(rt::Event*) { open(linkWebsite + "?utm_source=" + GAME_ID + linkLogo); }
void Global::moreGames(rt::Event*) { open(linkWebsite + "?utm_source=" + GAME_ID + linkButton); }

void Global::bindMoreGames(rt::MovieClip* button, ui::Options options) {
    ui::bind(button, rt::handlerKey(button, "moreGames"), [](const ui::Clicked& c) { moreGames(&c.event); }, options);
}

void Global::otherGames(rt::Event& e) {
    // The clip being listened on is preferred, because the target can be a child inside the button
    // whose name holds a different index or none.
    const rt::DisplayObject* button = e.currentTarget ? e.currentTarget : e.target;
    if (!button) return;
    // "bOther2" gives 2 and opens linkOther2; a name without digits gives 0 and opens nothing.
    switch (getNumber(button->name())) {
    case 1: open(linkOther1 + "?utm_source=" + GAME_ID + linkButton); break;
    case 2: open(linkOther2 + "?utm_source=" + GAME_ID + linkButton); break;
    default: break;  // only the two advert boxes have pages
    }
}

void Global::androidGames(rt::Event*) { open(linkMobileGames); }

bool Global::siteLock() {
    rt::Stage* stage = rt::Stage::current();
    if (!stage || !stage->platform().system) return false;
    const std::string from = stage->platform().system->loaderUrl();
    // An empty domain would be found in every address; the settings never let one through.
    for (const std::string& domain : {portalDomain1, portalDomain2})
        if (!domain.empty() && from.find(domain) != std::string::npos) return true;
    return false;
}

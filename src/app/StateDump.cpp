// Building the dump from the session, the game state and the sound registries.
#include "app/StateDump.h"

#include "app/GameSession.h"
#include "runtime/LocalStore.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"
#include "shell/Main.h"
#include "ui/FocusRing.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"

// Calls itself for the children, so one call on a window describes its whole tree, with children
// in display-list order. It only reads from the object.
nlohmann::json StateDump::node(const rt::DisplayObject& o) {
    rt::Rect b = o.stageBounds();
    // Name and value pairs become a JSON object, while the four bare numbers of bounds become an
    // array.
    nlohmann::json j{{"name", o.name()},
                     {"visible", o.visible()},
                     {"alpha", o.alpha()},
                     {"x", o.x()},
                     {"y", o.y()},
                     {"bounds", {b.x, b.y, b.width, b.height}},
                     {"mouseEnabled", o.mouseEnabled()},
                     {"kind", o.kind() == rt::DisplayKind::Clip ? "clip" : o.kind() == rt::DisplayKind::Text ? "text" : "drawing"}};
    // The cast decides which fields appear: symbol, frame, label, totalFrames and mouseChildren
    // exist for movie clips alone.
    if (auto* mc = dynamic_cast<const rt::MovieClip*>(&o)) {
        j["symbol"] = mc->symbolName();
        j["frame"] = mc->currentFrame();
        j["label"] = mc->currentLabel();
        j["totalFrames"] = mc->totalFrames();
        j["mouseChildren"] = mc->mouseChildren();
        nlohmann::json kids = nlohmann::json::array();
        for (int i = 0; i < mc->numChildren(); ++i) {
            const rt::DisplayObject* c = mc->getChildAt(i);
            // Every named child; unnamed drawings are the art itself.
            if (c->kind() != rt::DisplayKind::Shape || !c->name().empty()) kids.push_back(node(*c));
        }
        j["children"] = kids;
    } else {
        if (auto* t = dynamic_cast<const rt::TextField*>(&o)) j["text"] = t->text();
        // Objects that are not clips still get an empty array, so a reader can walk children
        // without testing for the key.
        j["children"] = nlohmann::json::array();
    }
    return j;
}

nlohmann::json StateDump::dump(GameSession& session, const std::vector<std::string>& links) {
    rt::Stage& stage = session.stage();
    // May be null; every use below checks for it, and the dump then has state "none" and no
    // windows.
    Main* main = session.main();
    nlohmann::json windows = nlohmann::json::array(), shown = nlohmann::json::array();
    for (int i = 0; i < stage.root().numChildren(); ++i) {
        rt::DisplayObject* c = stage.root().getChildAt(i);
        // Leaves out the main clip and the focus ring's clip, which sit on the stage root beside
        // the windows. The ring is reported through "focus" instead.
        if (c == main || (main && main->focus() && c == main->focus()->clip())) continue;
        // The name lookup must lead back to this very object. A clip that merely shares a window's
        // name goes to shown, as does everything else on the root.
        bool isWindow = main && main->window(c->name()) == c;
        (isWindow ? windows : shown).push_back({{"name", c->name()}, {"tree", node(*c)}});
    }
    // The clip the ring surrounds, not the ring itself; null when there is no main or nothing is
    // ringed.
    rt::MovieClip* focused = main && main->focus() ? main->focus()->ringed() : nullptr;
    // Without a save record the dump holds an empty object, so "save" is present either way.
    nlohmann::json save = DataGame::SONestmum2 ? DataGame::SONestmum2->data() : nlohmann::json::object();
    nlohmann::json sounds = nlohmann::json::array();
    // The journal lists sounds that were started; what is playing now comes separately from the
    // two registries under "playing".
    for (const SoundManager::PlayEntry& p : SoundManager::journal())
        sounds.push_back({{"id", p.id}, {"registry", p.registry}, {"asset", p.asset}, {"volume", p.volume},
                          {"loops", p.loops}, {"start", p.startMs}, {"tick", p.tick}});
    // Without a ringed clip "focus" is JSON null rather than an empty path.
    return {{"tick", stage.tickCount()},
            {"state", main ? Main::stateName(main->state) : "none"},
            {"windows", windows},
            {"shown", shown},
            {"data", DataGame::toJson()},
            {"save", save},
            {"sounds", sounds},
            {"playing", {{"BGM", SoundGame::BGM.playingIds()}, {"SFX", SoundGame::SFX.playingIds()}}},
            {"muted", SoundGame::isMuted},
            {"links", links},
            {"focus", focused ? nlohmann::json(focused->path()) : nlohmann::json()}};
}

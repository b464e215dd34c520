// One look for each meaning: the buttons that do the same thing on different screens (task
// list, reset, done, next, close, mute, more games) draw the same art at rest, read from the
// real asset pack, so a player who learnt a button on one screen knows it on every other.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "runtime/AssetPack.h"
#include "runtime/Library.h"

namespace {

const rt::ChildDef* childNamed(const rt::SymbolDef* s, const std::string& name) {
    if (!s) return nullptr;
    for (const rt::ChildDef& c : s->children)
        if (c.instanceName == name) return &c;
    return nullptr;
}

// The symbol placed at a dotted path of instance names below a symbol.
const rt::SymbolDef* placedAt(const rt::Library& lib, const std::string& root, const std::string& path) {
    const rt::SymbolDef* s = lib.symbol(root);
    std::stringstream parts(path);
    std::string name;
    while (s && std::getline(parts, name, '.')) {
        const rt::ChildDef* c = childNamed(s, name);
        s = c && c->kind == rt::ChildKind::Symbol ? lib.symbol(c->ref) : nullptr;
    }
    return s;
}

// The art a button shows at rest: the drawings of its first frame, nested symbols included.
std::set<std::string> artAtRest(const rt::Library& lib, const rt::SymbolDef* s) {
    std::set<std::string> art;
    if (!s) return art;
    for (const rt::ChildDef& c : s->children) {
        if (!c.spans(1)) continue;
        if (c.kind == rt::ChildKind::Drawing) art.insert(c.ref);
        if (c.kind == rt::ChildKind::Symbol)
            for (const std::string& a : artAtRest(lib, lib.symbol(c.ref))) art.insert(a);
    }
    return art;
}

std::string joined(const std::set<std::string>& art) {
    std::string s;
    for (const std::string& a : art) s += (s.empty() ? "" : " + ") + a;
    return s;
}

}  // namespace

TEST(ButtonLooks, EachMeaningDrawsTheSameArtOnEveryScreen) {
    rt::Library lib;
    std::string error;
    ASSERT_TRUE(rt::AssetPack::load(std::string(NEST_BINARY_DIR) + "/assets/library.pack", lib, &error)) << error;
    struct Meaning {
        const char* what;
        std::vector<std::pair<std::string, std::string>> buttons;   // screen symbol, path
    };
    const Meaning meanings[] = {
        {"task list", {{"GameStep1", "bTaskList"}, {"GameStep2", "bTaskList"}, {"GameStep3", "bTaskList"}, {"GameStep4", "bTaskList"}}},
        {"reset", {{"GameStep1", "oReset"}, {"GameStep4", "oReset"}}},
        {"done", {{"GameStep1", "oDone"}, {"GameStep4", "oDone"}}},
        {"next", {{"TRANSISIYOUDID", "bNextGame"}, {"Transisi3", "bNextStageTiga"}, {"popuplahir", "bNextAnak"}}},
        {"close", {{"GameStep2", "oPopUp.oBox.oBox1.oCloseStSatu"}, {"GameStep2", "oPopUp.oBox.oBox2.oClosePopMakan"},
                   {"GameStep2", "oPopUp.oBox.oBox3.oCloseStMinum"}, {"Bestiary", "bQuitBest"}}},
        {"mute", {{"MainMenu", "oSound"}, {"Task", "oSound"}, {"GameStep1", "oSound"}, {"GameStep2", "oSound"},
                  {"GameStep3", "oSound"}, {"GameStep4", "oSound"}, {"Ending", "oSound"}, {"Bestiary", "oSound"}}},
        {"more games", {{"MainMenu", "bMoreGames"}, {"Task", "bMoreGames"}, {"GameStep1", "bMore"}, {"GameStep2", "bMore"},
                        {"GameStep3", "bMore"}, {"GameStep4", "bMore"}, {"Bestiary", "bMore"}}},
    };
    for (const Meaning& m : meanings) {
        SCOPED_TRACE(m.what);
        const auto& [firstScreen, firstPath] = m.buttons.front();
        std::set<std::string> look = artAtRest(lib, placedAt(lib, firstScreen, firstPath));
        ASSERT_FALSE(look.empty()) << firstScreen << "." << firstPath << " draws nothing";
        for (const auto& [screen, path] : m.buttons) {
            std::set<std::string> art = artAtRest(lib, placedAt(lib, screen, path));
            EXPECT_EQ(art, look) << screen << "." << path << " draws " << joined(art) << ", " << firstScreen << "."
                                 << firstPath << " draws " << joined(look);
        }
    }
}

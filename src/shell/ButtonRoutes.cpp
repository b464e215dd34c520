// The routing table and the list of every key the game routes.
#include "shell/ButtonRoutes.h"

#include <iostream>
#include <map>

#include "shell/Global.h"
#include "ui/BitmapButton.h"
#include "state/DataGame.h"
#include "sound/SoundGame.h"

namespace {

// Every BitmapButton's click comes here.
[[maybe_unused]] const bool s_routerInstalled = (BitmapButton::router = &ButtonRoutes::route, true);

std::map<std::string, ButtonRoutes::Row>& table() {
    static std::map<std::string, ButtonRoutes::Row> rows;  // built on first use: safe at static initialisation
    return rows;
}

}  // namespace

const std::vector<ButtonRoutes::KeyInfo>& ButtonRoutes::keys() {
    // Keys are compared exactly: "oBaju" and "oBAju", "oHair" and "oHAir" are different keys.
    static const std::vector<KeyInfo> list{
        {"bPlay", "MainMenu"}, {"bPlayAgain", "Ending"}, {"bMoreGames", "MainMenu"},
        {"bPlaySatu", "Task"}, {"bPlayDua", "Task"}, {"bPlayTiga", "Task"}, {"bPlayEmpat", "Task"},
        {"bNextStageTiga", "Transisi3"},
        {"oTab", "GameStep1"}, {"oTabb", "GameStep4"},
        {"oSkin", "GameStep1"}, {"oEye", "GameStep1"}, {"oBaju", "GameStep1"}, {"oBAju", "GameStep1"},
        {"oHair", "GameStep1"}, {"oHAir", "GameStep1"}, {"oHairColor", "GameStep1"},
        {"oKnLagu", "GameStep2"}, {"oNextLagu", "GameStep2"}, {"oKrLagu", "GameStep2"}, {"oPrevLagu", "GameStep2"},
        {"oPlayLagu", "GameStep2"}, {"oPauseLagu", "GameStep2"}, {"oCloseStSatu", "GameStep2"},
        {"oClosePopMakan", "GameStep2"}, {"bHintMakan", "GameStep2"}, {"bCloseHintMakan", "GameStep2"},
        {"oMakan", "GameStep2"}, {"oBuah", "GameStep2"}, {"oCloseStMinum", "GameStep2"},
        {"oBedong", "GameStep4"}, {"oPita", "GameStep4"}, {"oTopi", "GameStep4"},
        {"bNextAnak", "GameStep3"},
        {"bSaveCamera", "Ending"}, {"bCancelCamera", "Ending"},
        {"bPagePrev", "Bestiary"}, {"bPageNext", "Bestiary"}, {"bDeletePhoto", "Bestiary"},
    };
    return list;
}

bool ButtonRoutes::isKnownKey(const std::string& key) {
    for (const KeyInfo& k : keys())
        if (key == k.key) return true;
    return false;
}

bool ButtonRoutes::add(const std::string& key, Row row) {
    if (!isKnownKey(key)) {
        std::cerr << "button routing: \"" << key << "\" is not a routed key; row ignored\n";
        return false;
    }
    if (table().count(key)) {
        std::cerr << "button routing: \"" << key << "\" has a row already; second row ignored\n";
        return false;
    }
    table()[key] = std::move(row);
    return true;
}

bool ButtonRoutes::has(const std::string& key) { return table().count(key) != 0; }

ButtonRoutes::Row ButtonRoutes::swapRowForTest(const std::string& key, Row row) {
    Row old;
    if (auto it = table().find(key); it != table().end()) {
        old = std::move(it->second);
        table().erase(it);
    }
    if (row) table()[key] = std::move(row);
    return old;
}

bool ButtonRoutes::route(rt::Event& e, const std::string& instanceName) {
    ButtonClick click{e, instanceName, Global::getString(instanceName), Global::getNumber(instanceName)};
    auto it = table().find(click.key);
    if (it == table().end()) return false;
    Row row = it->second;  // the row may replace the screen, and with it rows of its own
    row(click);
    return true;
}

void ButtonRoutes::playClick() {
    SoundGame::playSFX("SOUNDCLICK", DataGame::CLICKSOUND, DataGame::CLICKVOL);
}

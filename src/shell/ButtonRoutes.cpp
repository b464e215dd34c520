// The list of every key the game routes, and the click sound of the bindings.
#include "shell/ButtonRoutes.h"

#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "ui/Binding.h"

namespace {
// Constant-initialised pointers, set at static initialisation (and by the first static rows,
// whichever comes first): before any screen binds.
void install() {
    ui::Routing::admits = &ButtonRoutes::isKnownKey;
    ui::clickSound = &ButtonRoutes::playClick;
}
[[maybe_unused]] const bool s_installed = (install(), true);
}  // namespace

ButtonRoutes::Rows::Rows(std::initializer_list<StaticRow> rows) {
    install();
    for (const StaticRow& r : rows) ui::Routing::add(r.key, r.row, r.options, nullptr, r.guard);
}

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
        {"bSavePicture", "Bestiary"},   // also on the photo screen's still photo
    };
    return list;
}

bool ButtonRoutes::isKnownKey(const std::string& key) {
    for (const KeyInfo& k : keys())
        if (key == k.key) return true;
    return false;
}

void ButtonRoutes::playClick() {
    SoundGame::playSFX("SOUNDCLICK", DataGame::CLICKSOUND, DataGame::CLICKVOL);
}

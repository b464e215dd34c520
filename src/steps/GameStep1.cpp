// Step 1: creation, choosing a parent, tabs, items, the locked panels, reset and done, in
// the order the player meets them.
#include "steps/GameStep1.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "shell/Global.h"
#include "shell/TaskListWarning.h"
#include "shell/YouDidPopup.h"
#include "state/DataGame.h"
#include "state/Jenis.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("GameStep1", GameStep1);

namespace {

const ui::Layout L("GameStep1");
// The couple and the containers its part clips sit in.
const auto oChar = L.child("oChar");
const auto oMom = L.child("oChar.oMom");
const auto oMomHead = L.child("oChar.oMom.oKepala");
const auto oMomEyes = L.child("oChar.oMom.oKepala.oMata");
const auto oMomHairBack = L.child("oChar.oMom.oWarna");
const auto oMomHair = L.child("oChar.oMom.oKepala.oWarna");
const auto oDad = L.child("oChar.oDad");
const auto oDadHead = L.child("oChar.oDad.oKepala");
const auto oDadEyes = L.child("oChar.oDad.oKepala.oMata");
const auto oDadHair = L.child("oChar.oDad.oKepala.oWarna");
// Controls.
const auto oPilihMom = L.button("oPilihMom");
const auto oPilihDad = L.button("oPilihDad");
const auto oBox = L.child("oTabStage1.oBox", ui::frames(11));
const auto oReset = L.child("oReset", ui::frames(2));
const auto oDone = L.child("oDone", ui::frames(2));
const auto bTaskList = L.child("bTaskList", ui::frames(2));
const auto bMore = L.child("bMore", ui::frames(2));
// Tab box contents: each on the frames of its tabs.
const auto oTabFather = L.buttons("oTabStage1.oBox.oTab", 1, 3);
const auto oTabMother = L.buttons("oTabStage1.oBox.oTab", 4, 6);
const auto oTabEyes = L.buttons("oTabStage1.oBox.oTab", 10, 11);
const auto oSkin = L.buttons("oTabStage1.oBox.oSkin", 1, 4);
const auto oHair = L.buttons("oTabStage1.oBox.oHair", 1, 3);      // the father's styles
const auto oHAir = L.buttons("oTabStage1.oBox.oHAir", 1, 3);      // the mother's styles
const auto oBAju = L.buttons("oTabStage1.oBox.oBAju", 1, 3);      // the father's clothes
const auto oBaju = L.buttons("oTabStage1.oBox.oBaju", 1, 3);      // the mother's clothes
const auto oHairColor = L.buttons("oTabStage1.oBox.oHairColor", 1, 4);
const auto oEye = L.buttons("oTabStage1.oBox.oEye", 1, 4);
const auto oWarnaBuka = L.family("oTabStage1.oBox.oWarnaBuka", 1, 5, ui::frames(2));   // 1 locked, 2 open
const auto oMataBuka = L.family("oTabStage1.oBox.oMataBuka", 1, 4, ui::frames(2));
// Colour c of 5 or more sits in panel c - 4, eye e of 5 or more in panel e - 4.
const ui::Part<BitmapButton> kPanelColour[] = {
    L.button("oTabStage1.oBox.oWarnaBuka1.oHairColor5"), L.button("oTabStage1.oBox.oWarnaBuka2.oHairColor6"),
    L.button("oTabStage1.oBox.oWarnaBuka3.oHairColor7"), L.button("oTabStage1.oBox.oWarnaBuka4.oHairColor8"),
    L.button("oTabStage1.oBox.oWarnaBuka5.oHairColor9")};
const ui::Part<BitmapButton> kPanelEye[] = {
    L.button("oTabStage1.oBox.oMataBuka1.oEye5"), L.button("oTabStage1.oBox.oMataBuka2.oEye6"),
    L.button("oTabStage1.oBox.oMataBuka3.oEye7"), L.button("oTabStage1.oBox.oMataBuka4.oEye8")};

// The popups and their buttons.
const ui::Layout Unlock("COMPLETETOUNCLOCK");
const auto bCloseUnlock = Unlock.child("bCloseUnlock", ui::frames(2));

const char* const kMom = "MOM";
const char* const kDad = "DAD";
const char* const kItems[] = {"SKIN", "HAIR", "HAIRCOLOR", "BAJU", "EYE"};
// The tab box's frames: the father's skin, hair, clothes, the mother's skin, hair, clothes,
// then the father's and the mother's eyes.
constexpr int TAB_DAD_SKIN = 1, TAB_DAD_HAIR = 2, TAB_DAD_CLOTHES = 3, TAB_MOM_SKIN = 4, TAB_MOM_HAIR = 5,
              TAB_MOM_CLOTHES = 6, TAB_DAD_EYES = 10, TAB_MOM_EYES = 11;
constexpr int PANEL_LOCKED = 1, PANEL_OPEN = 2;
constexpr int FIRST_LOCKED_COLOUR = 5, FIRST_LOCKED_EYE = 5;
int defaultLook(const std::string& item) { return item == "SKIN" ? 2 : 1; }

// Where each parent's part clips of an item sit, searched in this order.
struct Containers {
    const char* person;
    const char* item;
    std::vector<const ui::Part<>*> parts;
};
const Containers kContainers[] = {
    {kMom, "SKIN", {&oMom, &oMomHead}},
    {kMom, "EYE", {&oMomEyes}},
    {kMom, "BAJU", {&oMom}},
    {kMom, "HAIR", {&oMom, &oMomHead}},
    {kMom, "HAIRCOLOR", {&oMomHairBack, &oMomHair, &oMomHead}},
    {kDad, "SKIN", {&oChar, &oDad, &oDadHead}},
    {kDad, "EYE", {&oDadEyes}},
    {kDad, "BAJU", {&oDad}},
    {kDad, "HAIR", {&oDad, &oDadHead}},
    {kDad, "HAIRCOLOR", {&oDadHair, &oDadHead}},
};
const Containers* containersOf(const std::string& person, const std::string& item) {
    for (const Containers& c : kContainers)
        if (person == c.person && item == c.item) return &c;
    return nullptr;
}

// Whose tab each used frame of the tab box is, and the items it shows.
struct Tab {
    int frame;
    const char* person;
    std::vector<const char*> items;
};
const Tab kTabs[] = {
    {TAB_DAD_SKIN, kDad, {"SKIN"}}, {TAB_DAD_HAIR, kDad, {"HAIR", "HAIRCOLOR"}}, {TAB_DAD_CLOTHES, kDad, {"BAJU"}},
    {TAB_DAD_EYES, kDad, {"EYE"}}, {TAB_MOM_SKIN, kMom, {"SKIN"}}, {TAB_MOM_HAIR, kMom, {"HAIR", "HAIRCOLOR"}},
    {TAB_MOM_CLOTHES, kMom, {"BAJU"}}, {TAB_MOM_EYES, kMom, {"EYE"}},
};
const Tab* tabOf(int frame) {
    for (const Tab& t : kTabs)
        if (t.frame == frame) return &t;
    return nullptr;
}
int skinTabOf(const std::string& person) { return person == kDad ? TAB_DAD_SKIN : TAB_MOM_SKIN; }

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}
int look(const std::string& person, const std::string& item) { return DataGame::getLook("FRAME" + person + item).value_or(0); }

// How many buttons an item has on its tab: the locked colours and eyes are not reachable.
int buttonCount(const std::string& item) {
    const bool locked = DataGame::isLocked();
    if (item == "SKIN") return 4;
    if (item == "HAIRCOLOR") return locked ? 4 : 9;
    if (item == "EYE") return locked ? 4 : 8;
    return 3;
}

}  // namespace

// ---- creation -----------------------------------------------------------------------

GameStep1::GameStep1() {
    AddDispatcher();
    DataGame::WINBESTIARY = false;
    DataGame::PROSESBATH = false;
    DataGame::BUKAST4 = false;
    TaskListWarning::arm(*this, get(bTaskList), "GameStep1", {.look = ui::Hover});
    // The couple stands in its first pose.
    for (const ui::Part<>* p : {&oChar, &oMom, &oMomHead, &oDad, &oDadHead}) get(*p)->gotoAndStop(1);
    // The part clips bind on their first frame, after this, so every visit starts here.
    for (const char* person : {kMom, kDad})
        for (const char* item : kItems) DataGame::setLook(std::string("FRAME") + person + item, defaultLook(item));
    // The mother's skin tab is open, her default skin chosen; she is the one being dressed.
    get(oBox)->gotoAndStop(TAB_MOM_SKIN);
    cekTabUnlock();
    setHoverSelected(get(oSkin, 2), 2, true);
    setHoverSelected(get(oPilihMom), 2, true);
    m_statOrang = kMom;

    bind(oPilihMom, &GameStep1::onClickMom);
    bind(oPilihDad, &GameStep1::onClickDad);
    route("oTab", &GameStep1::onClickTab);
    for (const char* key : {"oSkin", "oEye", "oBaju", "oBAju", "oHair", "oHAir", "oHairColor"})
        route(key, &GameStep1::onClickItem);
    bind(oReset, &GameStep1::onReset, ui::Hover);
    bind(oDone, &GameStep1::onDone, ui::Hover);
    Global::bindMoreGames(get(bMore), ui::Hover);
}

void GameStep1::Update(rt::Event&) {}

int GameStep1::openTab() const { return get(oBox)->currentFrame(); }

// ---- choosing whom to dress -----------------------------------------------------------

void GameStep1::onClickMom() { chooseParent(kMom); }
void GameStep1::onClickDad() { chooseParent(kDad); }

void GameStep1::chooseParent(const std::string& person) {
    m_statOrang = person;
    // Item buttons change the parent being dressed, so the other parent's tab gives way.
    const Tab* open = tabOf(openTab());
    if (open && person != open->person) {
        const int skinTab = skinTabOf(person);
        get(oBox)->gotoAndStop(skinTab);
        setHoverSelected(itemButton(skinTab, "SKIN", look(person, "SKIN")), 2, true);
    }
    cekTabUnlock();
    setHoverSelected(get(oPilihMom), person == kMom ? 2 : 1, person == kMom);
    setHoverSelected(get(oPilihDad), person == kDad ? 2 : 1, person == kDad);
}

// ---- tabs -----------------------------------------------------------------------------

void GameStep1::onClickTab(int n) {
    get(oBox)->gotoAndStop(n);
    cekTabUnlock();
    markChoices(n);
}

// The hair and eye tabs' extra panels: open once the game has been finished, else closed
// with the unlock notice on click (bound by identity: one handler however often this runs).
void GameStep1::cekTabUnlock() {
    const int tab = openTab();
    const bool hairTab = tab == TAB_DAD_HAIR || tab == TAB_MOM_HAIR, eyeTab = tab == TAB_DAD_EYES || tab == TAB_MOM_EYES;
    if (!hairTab && !eyeTab) return;
    const auto& panels = hairTab ? oWarnaBuka : oMataBuka;
    const bool locked = DataGame::isLocked();
    for (int k = panels.first(); k <= panels.last(); ++k) {
        rt::MovieClip* panel = get(panels, k);
        panel->gotoAndStop(locked ? PANEL_LOCKED : PANEL_OPEN);
        if (locked) bind(panel, &GameStep1::onPopUpUnclock);
    }
}

void GameStep1::onPopUpUnclock() {
    if (ui::Popup* p = openPopup(Unlock.symbol(), "winUnlock")) bind(*p, bCloseUnlock, &GameStep1::onCloseUnclock, ui::Hover);
}

void GameStep1::onCloseUnclock(ui::Popup& p) { p.close(); }

// ---- choosing an item -------------------------------------------------------------------

// Rows oSkin, oEye, oBaju, oBAju, oHair, oHAir, oHairColor: the item the key names.
void GameStep1::onClickItem(const ui::RoutedClick& c) { gantiDressUp(c.index, c.key.substr(1)); }

// The look field is written once, before the search, so a choice counts even while no part
// clip of the item is bound in the searched containers.
void GameStep1::gantiDressUp(int n, const std::string& item) {
    const std::string it = upper(item);
    DataGame::setLook("FRAME" + m_statOrang + it, n);
    if (const Containers* c = containersOf(m_statOrang, it))   // an item the couple does not wear has none
        for (const ui::Part<>* part : c->parts) loopGanti(get(*part), it);
    resetSelectedItem(openTab());
}

void GameStep1::loopGanti(rt::MovieClip* container, const std::string& item) {
    Jenis::rebind(container, m_statOrang, item);
}

void GameStep1::resetSelectedItem(int tab) {
    const Tab* t = tabOf(tab);
    if (!t) return;
    for (const char* item : t->items)
        for (int n = 1; n <= buttonCount(item); ++n) setHoverSelected(itemButton(tab, item, n), 1, false);
    markChoices(tab);
}

void GameStep1::markChoices(int tab) {
    const Tab* t = tabOf(tab);
    if (!t) return;
    for (const char* item : t->items) setHoverSelected(itemButton(tab, item, look(t->person, item)), 2, true);
}

void GameStep1::setHoverSelected(BitmapButton* button, int frame, bool mark) {
    button->gotoAndStop(frame);
    button->stop2 = mark;
}

BitmapButton* GameStep1::itemButton(int tab, const std::string& item, int n) const {
    if (item == "SKIN") return get(oSkin, n);
    if (item == "BAJU") return get(tab == 3 ? oBAju : oBaju, n);
    if (item == "HAIR") return get(tab == 2 ? oHair : oHAir, n);
    if (item == "HAIRCOLOR") {
        const int panel = n - FIRST_LOCKED_COLOUR;
        return panel >= 0 && panel < int(std::size(kPanelColour)) ? get(kPanelColour[panel]) : get(oHairColor, n);
    }
    if (item == "EYE") {
        const int panel = n - FIRST_LOCKED_EYE;
        return panel >= 0 && panel < int(std::size(kPanelEye)) ? get(kPanelEye[panel]) : get(oEye, n);
    }
    return ui::standIn<BitmapButton>(item);
}

// ---- reset ----------------------------------------------------------------------------

void GameStep1::onReset() {
    for (const char* person : {kMom, kDad})
        for (const char* item : kItems) resetDressUp(person, defaultLook(item), item);
    resetSelectedItem(openTab());
}

void GameStep1::resetDressUp(const std::string& person, int n, const std::string& item) {
    DataGame::setLook("FRAME" + person + item, n);
    if (const Containers* c = containersOf(person, item))
        for (const ui::Part<>* part : c->parts) loopGantiReset(get(*part), item, person);
}

void GameStep1::loopGantiReset(rt::MovieClip* container, const std::string& item, const std::string& person) {
    Jenis::rebind(container, person, item);
}

// ---- done ----------------------------------------------------------------------------

void GameStep1::onDone() { YouDidPopup::open(*this, "windowWin", "GameStep1", "Task", 2); }

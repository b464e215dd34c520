// Step 1: creation, choosing a parent, tabs, items, the locked panels, reset, done and the
// ways out, in the order the player meets them; then this screen's button rows.
#include "steps/GameStep1.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "shell/ButtonRoutes.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "shell/TaskListWarning.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "state/Jenis.h"
#include "ui/Binding.h"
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
const ui::Layout Win("TRANSISIYOUDID");
const auto bNextGame = Win.child("bNextGame", ui::frames(2));

const char* const kMom = "MOM";
const char* const kDad = "DAD";
const char* const kItems[] = {"SKIN", "HAIR", "HAIRCOLOR", "BAJU", "EYE"};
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
    {1, kDad, {"SKIN"}}, {2, kDad, {"HAIR", "HAIRCOLOR"}}, {3, kDad, {"BAJU"}}, {10, kDad, {"EYE"}},
    {4, kMom, {"SKIN"}}, {5, kMom, {"HAIR", "HAIRCOLOR"}}, {6, kMom, {"BAJU"}}, {11, kMom, {"EYE"}},
};
const Tab* tabOf(int frame) {
    for (const Tab& t : kTabs)
        if (t.frame == frame) return &t;
    return nullptr;
}
int skinTabOf(const std::string& person) { return person == kDad ? 1 : 4; }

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

void click() { ButtonRoutes::playClick(); }

}  // namespace

// ---- creation -----------------------------------------------------------------------

GameStep1::GameStep1() {
    // 1.
    AddDispatcher();
    DataGame::WINBESTIARY = false;
    DataGame::PROSESBATH = false;
    DataGame::BUKAST4 = false;
    // 2.
    if (rt::MovieClip* back = get(bTaskList)) {
        if (DataGame::isLocked()) back->setVisible(false);
        else bind(back, &GameStep1::onClickTaskList, ui::Hover | ui::Silent);
    }
    // 3.
    for (const ui::Part<>* p : {&oChar, &oMom, &oMomHead, &oDad, &oDadHead})
        if (rt::MovieClip* c = get(*p)) c->gotoAndStop(1);
    // 4. The part clips bind on their first frame, after this, so every visit starts here.
    for (const char* person : {kMom, kDad})
        for (const char* item : kItems) DataGame::setLook(std::string("FRAME") + person + item, defaultLook(item));
    // 5.
    if (rt::MovieClip* box = get(oBox)) box->gotoAndStop(4);
    cekTabUnlock();
    setHoverSelected(get(oSkin, 2), 2, true);
    // 6.
    setHoverSelected(get(oPilihMom), 2, true);
    m_statOrang = kMom;

    bind(oPilihMom, &GameStep1::onClickMom, ui::Silent);
    bind(oPilihDad, &GameStep1::onClickDad, ui::Silent);
    bind(oReset, &GameStep1::onReset, ui::Hover | ui::Silent);
    bind(oDone, &GameStep1::onDone, ui::Hover | ui::Silent);
    bind(bMore, &GameStep1::onMoreGames, ui::Hover | ui::Silent);
}

void GameStep1::Update(rt::Event&) {}

int GameStep1::openTab() const {
    rt::MovieClip* box = get(oBox);
    return box ? box->currentFrame() : 0;
}

// ---- choosing whom to dress -----------------------------------------------------------

void GameStep1::onClickMom() { chooseParent(kMom); }
void GameStep1::onClickDad() { chooseParent(kDad); }

void GameStep1::chooseParent(const std::string& person) {
    click();
    m_statOrang = person;
    // Item buttons change the parent being dressed, so the other parent's tab gives way.
    const Tab* open = tabOf(openTab());
    if (open && person != open->person) {
        const int skinTab = skinTabOf(person);
        if (rt::MovieClip* box = get(oBox)) box->gotoAndStop(skinTab);
        setHoverSelected(itemButton(skinTab, "SKIN", look(person, "SKIN")), 2, true);
    }
    cekTabUnlock();
    setHoverSelected(get(oPilihMom), person == kMom ? 2 : 1, person == kMom);
    setHoverSelected(get(oPilihDad), person == kDad ? 2 : 1, person == kDad);
}

// ---- tabs -----------------------------------------------------------------------------

void GameStep1::onClickTab(int n) {
    if (rt::MovieClip* box = get(oBox)) box->gotoAndStop(n);
    cekTabUnlock();
    markChoices(n);
}

// The hair and eye tabs' extra panels: open once the game has been finished, else closed
// with the unlock notice on click (bound by identity: one handler however often this runs).
void GameStep1::cekTabUnlock() {
    const int tab = openTab();
    const bool hairTab = tab == 2 || tab == 5, eyeTab = tab == 10 || tab == 11;
    if (!hairTab && !eyeTab) return;
    const auto& panels = hairTab ? oWarnaBuka : oMataBuka;
    const bool locked = DataGame::isLocked();
    for (int k = panels.first(); k <= panels.last(); ++k) {
        rt::MovieClip* panel = get(panels, k);
        if (!panel) continue;
        panel->gotoAndStop(locked ? 1 : 2);
        if (locked) bind(panel, &GameStep1::onPopUpUnclock, ui::Silent);
    }
}

void GameStep1::onPopUpUnclock() {
    click();
    if (ui::Popup* p = openPopup("COMPLETETOUNCLOCK", "winUnlock")) {
        bind(*p, bCloseUnlock, &GameStep1::onCloseUnclock, ui::Silent);
        ui::hover(bCloseUnlock.in(p->clip()));
    }
}

void GameStep1::onCloseUnclock(ui::Popup& p) {
    click();
    p.close();
}

// ---- choosing an item -------------------------------------------------------------------

// The look field is written once, before the search, so a choice counts even while no part
// clip of the item is bound in the searched containers.
void GameStep1::gantiDressUp(int n, const std::string& item) {
    const std::string it = upper(item);
    DataGame::setLook("FRAME" + m_statOrang + it, n);
    if (const Containers* c = containersOf(m_statOrang, it))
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
    if (!button) return;
    button->gotoAndStop(frame);
    button->stop2 = mark;
}

BitmapButton* GameStep1::itemButton(int tab, const std::string& item, int n) const {
    if (item == "SKIN") return get(oSkin, n);
    if (item == "BAJU") return get(tab == 3 ? oBAju : oBaju, n);
    if (item == "HAIR") return get(tab == 2 ? oHair : oHAir, n);
    if (item == "HAIRCOLOR") return n >= 5 && n <= 9 ? get(kPanelColour[n - 5]) : get(oHairColor, n);
    if (item == "EYE") return n >= 5 && n <= 8 ? get(kPanelEye[n - 5]) : get(oEye, n);
    return nullptr;
}

// ---- reset ----------------------------------------------------------------------------

void GameStep1::onReset() {
    click();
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

// ---- done and next ----------------------------------------------------------------------

void GameStep1::onDone() {
    click();
    SoundGame::playSFX("SOUNDYOUDID", DataGame::YOUDID, DataGame::YOUDIDVOL);
    if (ui::Popup* p = openPopup("TRANSISIYOUDID", "windowWin")) {
        bind(*p, bNextGame, &GameStep1::onNextLevel, ui::Silent);
        ui::hover(bNextGame.in(p->clip()));
    }
}

void GameStep1::onNextLevel(ui::Popup&) {
    if (!beginLeaving()) return;
    click();
    DataGame::STEPNOW = 2;
    if (Main* m = Main::GetInstance()) m->changeWindowFromTo("GameStep1", "Task");
}

// ---- the task-list warning and more games ------------------------------------------------

void GameStep1::onClickTaskList() {
    click();
    TaskListWarning::open(*this, "GameStep1");
}

void GameStep1::onMoreGames() {
    click();
    Global::moreGames();
}

// ---- button rows ------------------------------------------------------------------------

namespace {

void toItem(const ButtonClick& c) {
    click();
    if (GameStep1* s = GameStep1::GetInstance()) s->gantiDressUp(c.index, c.key.substr(1));
}

const ButtonRoutes::Rows s_rows(ui::Silent, {
    {"oTab",
     [](const ButtonClick& c) {
         click();
         if (GameStep1* s = GameStep1::GetInstance()) s->onClickTab(c.index);
     }},
    {"oSkin", toItem}, {"oEye", toItem}, {"oBaju", toItem}, {"oBAju", toItem},
    {"oHair", toItem}, {"oHAir", toItem}, {"oHairColor", toItem},
});

}  // namespace

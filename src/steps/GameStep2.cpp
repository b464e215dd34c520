// The pregnancy care step: creation, then the handlers in the order the player meets them
// (tools, music, meals, juice, medicine, blood pressure, the end of the step, leaving early),
// then the per-frame step and the button rows.
#include "steps/GameStep2.h"

#include <algorithm>

#include "runtime/ClassRegistry.h"
#include "runtime/Requires.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "shell/ButtonRoutes.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "shell/TaskListWarning.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "steps/BoxUiJusAnim.h"

RT_REGISTER_CLASS("GameStep2", GameStep2);
// The labels the step sends its clips to (the paths and frame counts are declared below).
RT_REQUIRES("GameStep2", rt::needLabel("oMom", "idle"), rt::needLabel("oMom", "happy"),
            rt::needLabel("oMom", "denger ipod"), rt::needLabel("oMom", "makankue"), rt::needLabel("oMom", "minum"),
            rt::needLabel("oMom", "makan obat"), rt::needLabel("oMom", "tes darah"),
            rt::needLabel("oPopUp.oBox.oBox1", "LAGU1"), rt::needLabel("oPopUp.oBox.oBox1", "LAGU2"),
            rt::needLabel("oPopUp.oBox.oBox1", "LAGU3"), rt::needLabel("oPopUp.oBox.oBox3", "AWAL"),
            rt::needLabel("oPopUp.oBox.oBox3", "ANIM1"), rt::needLabel("oPopUp.oBox.oBox3", "ANIM2"),
            rt::needLabel("oPopUp.oBox.oBox3", "ANIM3"), rt::needLabel("oPopUp.oBox.oBox3", "ANIM4"),
            rt::needLabel("oPopUp.oBox.oBox3", "ANIM5"), rt::needLabel("oPopUp.oBox.oBox3", "HINT5"),
            rt::needLabel("oPopUp.oBox.oBox3", "BLINK JUS ILANG"));

namespace {

const ui::Layout L("GameStep2");
const auto oTool = L.family("oTool", 1, 5);
const auto oCentang = L.family("oCentang", 1, 5);
const auto oFade = L.family("oFade", 1, 5);
const auto oBar = L.child("oBar", ui::frames(101));
const auto oMom = L.child("oMom", ui::frames(291));
const auto oMakanan = L.child("oMom.oKepala.oMakanan", ui::frames(10));
const auto oTensi = L.child("oMom.oTensi", ui::frames(12));
const auto oTensiCol = L.child("oMom.oTensi.oCol");
const auto oAAtas = L.text("oMom.oTensi.oAAtas");
const auto oABawah = L.text("oMom.oTensi.oABawah");
const auto oPopUp = L.child("oPopUp", ui::frames(11));
const auto oBox = L.child("oPopUp.oBox", ui::frames(3));
const auto oBox1 = L.child("oPopUp.oBox.oBox1", ui::frames(3));
const auto oNot = L.child("oPopUp.oBox.oBox1.oNot");
const auto oTutor1 = L.child("oPopUp.oBox.oBox1.oTutor");
const auto oBox2 = L.child("oPopUp.oBox.oBox2", ui::frames(18));
const auto oMealBar = L.child("oPopUp.oBox.oBox2.oBar", ui::frames(21));
const auto oTutor2 = L.child("oPopUp.oBox.oBox2.oTutor");
const auto oBox3 = L.child("oPopUp.oBox.oBox3", ui::frames(160));
const auto oTutor3 = L.child("oPopUp.oBox.oBox3.oTutor");
const auto oMix = L.family("oPopUp.oBox.oBox3.oMix", 1, 3, ui::frames(16));
const ui::Part<rt::MovieClip> oBintang[] = {L.child("oPopUp.oBox.oBox3.oMix1.oBintang"),
                                            L.child("oPopUp.oBox.oBox3.oMix2.oBintang"),
                                            L.child("oPopUp.oBox.oBox3.oMix3.oBintang")};
const auto oBuah = L.buttons("oPopUp.oBox.oBox3.oBuah", 1, 8);
const auto oJuiceCol = L.family("oPopUp.oBox.oBox3.oCol", 4, 5);
const auto oPigura = L.child("oPigura", ui::frames(2));
const ui::Part<rt::MovieClip> oPiguraParts[] = {L.child("oPigura.oChar"), L.child("oPigura.oChar.oMom"),
                                                L.child("oPigura.oChar.oMom.oKepala"), L.child("oPigura.oChar.oDad"),
                                                L.child("oPigura.oChar.oDad.oKepala")};
const auto bMore = L.child("bMore");
const auto bTaskList = L.child("bTaskList");
const ui::Layout Warn("WARNINGTOTASK");
const auto bOkWarning = Warn.child("bOkWarning");

const ui::Layout W("TRANSISIYOUDID");
const auto bNextGame = W.child("bNextGame");

// Box frames of the popup's oBox, and the popup's own frames.
constexpr int BOX_MUSIC = 1, BOX_MEALS = 2, BOX_JUICE = 3;
constexpr int POPUP_OPEN = 2, POPUP_CLOSE = 7;
// The mother's frames: the first of the idle loop, and her sound frames.
constexpr int MOM_IDLE = 31, MOM_EAT_SOUND = 166, MOM_MEAL_DONE = 181, MOM_DRINK_SOUND = 187;
constexpr int MOM_PILL_SOUND1 = 264, MOM_PILL_SOUND2 = 277;
// Meal box frames: rest, hint opening, hint closing; the meal bar's full frame.
constexpr int MEALS_REST = 10, MEALS_HINT_OPEN = 11, MEALS_HINT_CLOSE = 15, MEAL_BAR_FULL = 20;
constexpr int JUICE_READY = 160;
constexpr int TENSI_MEASURING = 12;
constexpr int BAR_STEP = 20;

void advance(rt::MovieClip* c, int frames) {
    if (c) c->gotoAndStop(std::min(c->totalFrames(), c->currentFrame() + frames));
}

void removeFirst(std::vector<int>& list, int n) {
    if (auto it = std::find(list.begin(), list.end(), n); it != list.end()) list.erase(it);
}

int drawFrom1To(int high) {
    rt::Stage* s = rt::Stage::current();
    return s ? s->random().nextInt(1, high) : 1;
}

// Labels made of a stem and a number: the songs of the music box, the juice stages.
std::string songLabel(int song) { return "LAGU" + std::to_string(song); }
std::string stageLabel(int stage) { return "ANIM" + std::to_string(stage); }

void eatSound() { SoundGame::playSFX("SOUNDEAT", "eat.wav", 1.8); }

bool songPlays() { return SoundGame::BGM.soundIsPlaying("SOUNDSONG"); }
bool menuMusicPlays() { return SoundGame::objBGM.name == DataGame::MENU && songPlays(); }

}  // namespace

// ---- creation -------------------------------------------------------------------------

GameStep2::GameStep2() {
    AddDispatcher();
    DataGame::WINBESTIARY = false;
    DataGame::PROSESBATH = false;
    DataGame::BUKAST4 = false;
    if (rt::MovieClip* b = get(bTaskList)) {
        if (DataGame::isLocked()) b->setVisible(false);
        else bind(b, &GameStep2::onTaskList, ui::Hover | ui::Silent);
    }
    refillMealLists();
    if (rt::MovieClip* p = get(oPigura)) p->gotoAndStop(2);
    for (const auto& part : oPiguraParts)
        if (rt::MovieClip* c = get(part)) c->gotoAndStop(1);
    bind(bMore, &GameStep2::onMore, ui::Hover | ui::Silent);
    for (int n = 1; n <= 5; ++n) {
        if (rt::MovieClip* tick = get(oCentang, n)) {
            Global::setMouseEnable(tick, false);
            tick->setVisible(false);
        }
        if (rt::MovieClip* fade = get(oFade, n)) Global::setMouseEnable(fade, false);
        bind(get(oTool, n), &GameStep2::onToolClick, ui::Hover | ui::Silent);
    }
    // The mother's own sounds, and the meal that leaves her hand once eaten.
    if (rt::MovieClip* mom = get(oMom)) {
        mom->addFrameScript(MOM_EAT_SOUND, eatSound);
        mom->addFrameScript(MOM_PILL_SOUND1, eatSound);
        mom->addFrameScript(MOM_PILL_SOUND2, eatSound);
        mom->addFrameScript(MOM_DRINK_SOUND, [] { SoundGame::playSFX("SOUNDDRINK", "drink.wav", 1.3); });
        mom->addFrameScript(MOM_MEAL_DONE, [this] {
            if (rt::MovieClip* meal = get(oMakanan)) meal->setVisible(false);
        });
    }
}

void GameStep2::refillMealLists() {
    arrBoy = DataGame::MAKANBOY;
    arrGirl = DataGame::MAKANGIRL;
    arrTwin = DataGame::MAKANTWIN;
}

void GameStep2::finishTask(int n) {
    if (rt::MovieClip* tick = get(oCentang, n)) tick->setVisible(true);
    if (rt::MovieClip* fade = get(oFade, n)) fade->setVisible(false);
    advance(get(oBar), BAR_STEP);
}

// ---- the tools ------------------------------------------------------------------------

void GameStep2::onToolClick(rt::MovieClip& tool) {
    const int n = Global::getNumber(tool.name());
    rt::MovieClip* tick = get(oCentang, n);
    rt::MovieClip* mom = get(oMom);
    if (!tick || tick->visible() || !mom || mom->currentLabel() != "idle") return;
    ButtonRoutes::playClick();
    switch (n) {
    case 1: startMusic(); break;
    case 2: startMeals(); break;
    case 3: startJuice(); break;
    case 4: startMedicine(); break;
    case 5: startBloodPressure(); break;
    default: break;
    }
}

// ---- music (task 1) -------------------------------------------------------------------

void GameStep2::startMusic() {
    if (rt::MovieClip* mom = get(oMom)) mom->gotoAndPlay("denger ipod");
    if (rt::MovieClip* p = get(oPopUp)) p->gotoAndPlay(POPUP_OPEN);
    if (rt::MovieClip* box = get(oBox)) box->gotoAndStop(BOX_MUSIC);
    Global::setMouseEnable(get(oTutor1), false);
    if (rt::MovieClip* note = get(oNot)) note->setVisible(true);
    bukaLagu = true;
    counterLagu = 0;
}

// A box's buttons still show while the popup closes; a song started then would keep the
// mother listening with no box left to close, and every tool refuses her.
bool GameStep2::boxOpen(int n) {
    rt::MovieClip* p = get(oPopUp);
    rt::MovieClip* box = get(oBox);
    return p && p->currentFrame() >= POPUP_OPEN && p->currentFrame() < POPUP_CLOSE && box &&
           box->currentFrame() == n;
}

void GameStep2::changeSong(int song) {
    if (!boxOpen(BOX_MUSIC)) return;
    ButtonRoutes::playClick();
    laguNow = song;
    // A song chosen before the first one started stays the song that plays.
    bukaLagu = false;
    counterLagu = 0;
    if (rt::MovieClip* box = get(oBox1)) box->gotoAndStop(songLabel(laguNow));
    SoundGame::playBGM("SOUNDSONG", "song" + std::to_string(laguNow) + ".wav", 0.5);
    if (rt::MovieClip* mom = get(oMom)) mom->gotoAndPlay("denger ipod");
    if (rt::MovieClip* note = get(oNot)) note->setVisible(true);
}

void GameStep2::nextSong() { changeSong(laguNow == 3 ? 1 : laguNow + 1); }

void GameStep2::prevSong() { changeSong(laguNow == 1 ? 3 : laguNow - 1); }

void GameStep2::playSong() {
    if (!boxOpen(BOX_MUSIC)) return;
    ButtonRoutes::playClick();
    // Resuming restarts the music from the last pause: a song that plays on stays where it is.
    if (!songPlays()) SoundGame::resumeBGM("SOUNDSONG");
    if (rt::MovieClip* mom = get(oMom)) mom->gotoAndPlay("denger ipod");
    if (rt::MovieClip* note = get(oNot)) note->setVisible(true);
}

void GameStep2::pauseSong() {
    if (!boxOpen(BOX_MUSIC)) return;
    ButtonRoutes::playClick();
    // Paused before the first song started: it must not start under the pause.
    bukaLagu = false;
    counterLagu = 0;
    SoundGame::stopBGM("SOUNDSONG");
    if (rt::MovieClip* mom = get(oMom)) mom->gotoAndStop("denger ipod");
    if (rt::MovieClip* note = get(oNot)) note->setVisible(false);
}

void GameStep2::closeMusic() {
    // Like the song buttons: pressed again while the popup closes, it would send a mother who
    // has since taken up the meter back to idle, and start the menu music over.
    if (!boxOpen(BOX_MUSIC)) return;
    ButtonRoutes::playClick();
    // The bar grows once, on the press that ticks the task.
    if (rt::MovieClip* tick = get(oCentang, 1); tick && !tick->visible()) finishTask(1);
    if (rt::MovieClip* p = get(oPopUp)) p->gotoAndPlay(POPUP_CLOSE);
    SoundGame::stopBGM("SOUNDSONG");
    SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);
    if (rt::MovieClip* note = get(oNot)) note->setVisible(false);
    laguNow = 1;
    // Closed before the first song started: the menu music stays.
    bukaLagu = false;
    counterLagu = 0;
    if (rt::MovieClip* mom = get(oMom)) mom->gotoAndPlay(MOM_IDLE);
}

// ---- meals (task 2) -------------------------------------------------------------------

// The meals start over, and so do the lists: the child kind always comes from the five meals
// that fill the bar, never from meals of an earlier bar.
void GameStep2::startMeals() {
    if (rt::MovieClip* p = get(oPopUp)) p->gotoAndPlay(POPUP_OPEN);
    if (rt::MovieClip* box = get(oBox)) box->gotoAndStop(BOX_MEALS);
    if (rt::MovieClip* bar = get(oMealBar)) bar->gotoAndStop(1);
    refillMealLists();
    cekmakan = false;
    countermakan = 0;
    Global::setMouseEnable(get(oTutor2), false);
}

void GameStep2::mamaMakan(int n) {
    rt::MovieClip* mom = get(oMom);
    rt::MovieClip* bar = get(oMealBar);
    if (!mom || mom->currentLabel() != "idle" || !bar || bar->currentFrame() >= MEAL_BAR_FULL) return;
    // A meal of a box closing early would count on the refilled lists, and a fifth one would
    // complete the task with a child kind that one meal decided.
    if (!boxOpen(BOX_MEALS)) return;
    ButtonRoutes::playClick();
    mom->gotoAndPlay("makankue");
    if (rt::MovieClip* meal = get(oMakanan)) {
        meal->gotoAndStop(n);
        meal->setVisible(true);
    }
    advance(bar, 4);
    if (rt::MovieClip* tutor = get(oTutor2)) tutor->setVisible(false);
    if (rt::MovieClip* box = get(oBox2)) box->gotoAndStop(MEALS_REST);
    removeFirst(arrBoy, n);
    removeFirst(arrGirl, n);
    removeFirst(arrTwin, n);
    if (bar->currentFrame() >= MEAL_BAR_FULL) cekmakan = true;
}

void GameStep2::openHintMakan() {
    ButtonRoutes::playClick();
    if (rt::MovieClip* box = get(oBox2)) box->gotoAndPlay(MEALS_HINT_OPEN);
}

void GameStep2::closeHintMakan() {
    ButtonRoutes::playClick();
    if (rt::MovieClip* box = get(oBox2)) box->gotoAndPlay(MEALS_HINT_CLOSE);
}

void GameStep2::cekPopMakan() {
    rt::MovieClip* bar = get(oMealBar);
    if (!bar || bar->currentFrame() >= MEAL_BAR_FULL) return;
    ButtonRoutes::playClick();
    refillMealLists();
    if (rt::MovieClip* box = get(oBox2)) box->gotoAndStop(MEALS_REST);
    if (rt::MovieClip* p = get(oPopUp)) p->gotoAndPlay(POPUP_CLOSE);
    cekmakan = false;
}

void GameStep2::completeMeals() {
    cekmakan = false;
    countermakan = 0;
    if (rt::MovieClip* tick = get(oCentang, 2)) tick->setVisible(true);
    if (rt::MovieClip* fade = get(oFade, 2)) fade->setVisible(false);
    // Only the meal box closes: a box the player opened meanwhile stays theirs.
    rt::MovieClip* box = get(oBox);
    if (box && box->currentFrame() == BOX_MEALS) {
        if (rt::MovieClip* meals = get(oBox2)) meals->gotoAndStop(MEALS_REST);
        if (rt::MovieClip* p = get(oPopUp)) p->gotoAndPlay(POPUP_CLOSE);
    }
    DataGame::GENDERANAK = decideChildKind(arrBoy.size(), arrGirl.size(), arrTwin.size(), drawFrom1To(10));
    advance(get(oBar), BAR_STEP);
}

std::string GameStep2::decideChildKind(size_t b, size_t g, size_t t, int r) {
    if (b < g && b < t) return "BOY";
    if (g < b && g < t) return "GIRL";
    if (t < b && t < g) return "TWIN";
    if (t == b) return r <= 5 ? "TWIN" : "BOY";
    if (t == g) return r <= 5 ? "TWIN" : "GIRL";
    return r <= 5 ? "GIRL" : "BOY";
}

// ---- juice (task 3) -------------------------------------------------------------------

void GameStep2::startJuice() {
    // A new recipe starts a new juice: nothing of a box this one replaces counts.
    jalanAnim = 0;
    cekminum = false;
    if (rt::MovieClip* p = get(oPopUp)) p->gotoAndPlay(POPUP_OPEN);
    if (rt::MovieClip* box = get(oBox)) box->gotoAndStop(BOX_JUICE);
    rt::MovieClip* juice = get(oBox3);
    if (juice && juice->currentFrame() != 1) juice->gotoAndStop(1);
    Global::setMouseEnable(get(oTutor3), false);
    for (int slot = 1; slot <= 3; ++slot)
        if (rt::MovieClip* mix = get(oMix, slot)) mix->gotoAndStop(drawFrom1To(8));
    rt::MovieClip* first = get(oMix, 1);
    rt::MovieClip* tutor = get(oTutor3);
    if (first && tutor)
        if (BitmapButton* fruit = get(oBuah, first->currentFrame())) {
            tutor->setX(fruit->x() - 165);
            tutor->setY(fruit->y() - 220);
        }
}

void GameStep2::mamaMinum(int n) {
    rt::MovieClip* juice = get(oBox3);
    if (!juice) return;
    const std::string label = juice->currentLabel();
    if (label != "AWAL" && label != "ANIM1" && label != "ANIM2") return;
    if (rt::MovieClip* tutor = get(oTutor3)) tutor->setVisible(false);
    for (int slot = 1; slot <= 3; ++slot) {
        rt::MovieClip* mix = get(oMix, slot);
        if (!mix || mix->currentFrame() != n || n > 8) continue;
        SoundGame::playSFX("SOUNDTRUE", DataGame::TRUE, DataGame::TRUEVOL);
        ++jalanAnim;
        mix->gotoAndStop(n + 8);
        if (rt::MovieClip* star = get(oBintang[slot - 1])) star->gotoAndPlay(2);
        juice->gotoAndStop(stageLabel(jalanAnim));
        if (auto* anim = dynamic_cast<BoxUiJusAnim*>(juice)) anim->AddDispatcher();
        return;
    }
    SoundGame::playSFX("SOUNDFALSE", DataGame::FALSE, DataGame::FALSEVOL);
}

void GameStep2::onClickBahan() {
    rt::MovieClip* juice = get(oBox3);
    if (!juice) return;
    const std::string label = juice->currentLabel();
    const std::string digits = label.size() > 4 ? label.substr(4) : std::string();
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    const int n = std::stoi(digits);
    bind(get(oJuiceCol, n), &GameStep2::onJuiceStage, ui::Silent);
    frameNow = n;
}

void GameStep2::onJuiceStage() {
    rt::MovieClip* juice = get(oBox3);
    if (!juice) return;
    ButtonRoutes::playClick();
    juice->gotoAndStop(stageLabel(frameNow));
    if (auto* anim = dynamic_cast<BoxUiJusAnim*>(juice)) anim->AddDispatcher();
    if (frameNow == 5) cekminum = true;
}

void GameStep2::cekPopMinum() {
    rt::MovieClip* juice = get(oBox3);
    if (!juice || juice->currentLabel() == "BLINK JUS ILANG") return;
    ButtonRoutes::playClick();
    for (int slot = 1; slot <= 3; ++slot)
        if (rt::MovieClip* mix = get(oMix, slot)) mix->setAlpha(1);
    if (rt::MovieClip* tutor = get(oTutor3)) tutor->setVisible(true);
    juice->gotoAndStop(1);
    if (rt::MovieClip* p = get(oPopUp)) p->gotoAndPlay(POPUP_CLOSE);
    cekminum = false;
    jalanAnim = 0;
}

void GameStep2::startDrinking() {
    cekminum = false;
    if (rt::MovieClip* p = get(oPopUp)) p->gotoAndPlay(POPUP_CLOSE);
    Global::setMouseEnable(get(oTool, 3), false);
    if (rt::MovieClip* mom = get(oMom)) mom->gotoAndPlay("minum");
    slsminnum = true;
}

// ---- medicine (task 4) ----------------------------------------------------------------

void GameStep2::startMedicine() {
    slsobat = true;
    if (rt::MovieClip* mom = get(oMom)) mom->gotoAndPlay("makan obat");
}

// ---- blood pressure (task 5) ----------------------------------------------------------

void GameStep2::startBloodPressure() {
    if (rt::MovieClip* tool = get(oTool, 5)) tool->setVisible(false);
    if (rt::MovieClip* fade = get(oFade, 5)) fade->setVisible(false);
    if (rt::MovieClip* mom = get(oMom)) mom->gotoAndStop("tes darah");
    bind(oTensiCol, &GameStep2::onMeasure, ui::Silent);
}

void GameStep2::onMeasure() {
    ButtonRoutes::playClick();
    if (rt::MovieClip* meter = get(oTensi)) meter->gotoAndStop(TENSI_MEASURING);
    unbind(oTensiCol, &GameStep2::onMeasure);
    cekDarah = true;
    SoundGame::playSFX("SOUNDPUMP", "pump.wav", 0.8);
}

void GameStep2::countBloodPressure() {
    angkaAtas += 6;
    angkaBawah += 4;
    const bool held = angkaAtas >= 120;
    if (rt::TextField* t = get(oAAtas)) t->setText(held ? "120" : std::to_string(angkaAtas));
    if (rt::TextField* t = get(oABawah)) t->setText(held ? "80" : std::to_string(angkaBawah));
    if (angkaAtas < 180) return;
    cekDarah = false;
    if (rt::MovieClip* mom = get(oMom)) mom->gotoAndPlay(MOM_IDLE);
    if (rt::MovieClip* tool = get(oTool, 5)) tool->setVisible(true);
    finishTask(5);
}

// ---- the end of the step, and leaving early -------------------------------------------

void GameStep2::onNextGame(ui::Popup&) {
    if (!beginLeaving()) return;
    ButtonRoutes::playClick();
    DataGame::STEPNOW = 3;
    if (Main* m = Main::GetInstance()) m->changeWindowFromTo("GameStep2", "Task");
}

void GameStep2::onMore() {
    ButtonRoutes::playClick();
    Global::moreGames();
}

void GameStep2::onTaskList() {
    ButtonRoutes::playClick();
    ui::Popup* p = TaskListWarning::open(*this, "GameStep2");
    if (p) bind(*p, bOkWarning, &GameStep2::onLeaveEarly, ui::Silent);
}

// Only the title screen starts the menu music: a song of the music box, or its pause, would
// otherwise go on through the task list and the steps after it.
void GameStep2::onLeaveEarly(ui::Popup&) {
    if (!menuMusicPlays()) SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);
}

// ---- the per-frame step ---------------------------------------------------------------

void GameStep2::Update(rt::Event&) {
    // 1. Song 1 five updates after the music box opened.
    if (bukaLagu && ++counterLagu >= 5) {
        counterLagu = 0;
        bukaLagu = false;
        SoundGame::playBGM("SOUNDSONG", "song1.wav", 0.5);
    }
    // 2.
    if (cekDarah) countBloodPressure();
    // 3.
    if (cekmakan && ++countermakan >= 30) completeMeals();
    // 4. The juice is drunk once it is ready and the mother is free for it.
    if (cekminum) {
        rt::MovieClip* box = get(oBox);
        rt::MovieClip* juice = get(oBox3);
        rt::MovieClip* mom = get(oMom);
        if (box && box->currentFrame() == BOX_JUICE && juice && juice->visible() &&
            juice->currentFrame() == JUICE_READY && mom && mom->currentLabel() == "idle")
            startDrinking();
    }
    // 5.
    if (slsminnum && ++counterminum >= 36) {
        slsminnum = false;
        counterminum = 0;
        finishTask(3);
    }
    // 6.
    bool allTicked = true;
    for (int n = 1; n <= 5; ++n) {
        rt::MovieClip* tick = get(oCentang, n);
        allTicked = allTicked && tick && tick->visible();
    }
    if (allTicked) {
        selesaiStage = true;
        rt::MovieClip* mom = get(oMom);
        if (mom && mom->currentLabel() != "happy") {
            mom->gotoAndPlay("happy");
            SoundGame::playSFX("SOUNDSMILE", "smile.wav", 0.7);
        }
    }
    // 7.
    if (slsobat && ++counterobat >= 21) {
        slsobat = false;
        counterobat = 0;
        finishTask(4);
    }
    // 8. The win popup, once.
    if (selesaiStage && ++counterSelesai == 20) {
        SoundGame::playSFX("SOUNDYOUDID", DataGame::YOUDID, DataGame::YOUDIDVOL);
        if (ui::Popup* p = openPopup("TRANSISIYOUDID", "winYouDid")) {
            bind(*p, bNextGame, &GameStep2::onNextGame, ui::Silent);
            ui::hover(bNextGame.in(p->clip()));
        }
    }
}

// ---- button rows ----------------------------------------------------------------------

namespace {

template <void (GameStep2::*Op)()>
void onStep2(const ButtonClick&) {
    if (GameStep2* s = GameStep2::GetInstance()) (s->*Op)();
}

const ButtonRoutes::Rows s_rows(ui::Silent, {
    {"oKnLagu", onStep2<&GameStep2::nextSong>},
    {"oNextLagu", onStep2<&GameStep2::nextSong>},
    {"oKrLagu", onStep2<&GameStep2::prevSong>},
    {"oPrevLagu", onStep2<&GameStep2::prevSong>},
    {"oPlayLagu", onStep2<&GameStep2::playSong>},
    {"oPauseLagu", onStep2<&GameStep2::pauseSong>},
    {"oCloseStSatu", onStep2<&GameStep2::closeMusic>},
    {"oClosePopMakan", onStep2<&GameStep2::cekPopMakan>},
    {"bHintMakan", onStep2<&GameStep2::openHintMakan>},
    {"bCloseHintMakan", onStep2<&GameStep2::closeHintMakan>},
    {"oMakan", [](const ButtonClick& c) { if (GameStep2* s = GameStep2::GetInstance()) s->mamaMakan(c.index); }},
    {"oBuah", [](const ButtonClick& c) { if (GameStep2* s = GameStep2::GetInstance()) s->mamaMinum(c.index); }},
    {"oCloseStMinum", onStep2<&GameStep2::cekPopMinum>},
});

}  // namespace

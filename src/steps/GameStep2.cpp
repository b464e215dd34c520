// The pregnancy care step: creation, then the handlers in the order the player meets them
// (tools, music, meals, juice, medicine, blood pressure, the end of the step, leaving early),
// then the per-frame step.
#include "steps/GameStep2.h"

#include <algorithm>

#include "runtime/ClassRegistry.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "shell/Global.h"
#include "shell/TaskListWarning.h"
#include "shell/YouDidPopup.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "steps/BoxUiJusAnim.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("GameStep2", GameStep2);

namespace {

const ui::Layout L("GameStep2");
const auto oTool = L.family("oTool", 1, 5);
const auto oCentang = L.family("oCentang", 1, 5);
const auto oFade = L.family("oFade", 1, 5);
const auto oBar = L.child("oBar", ui::frames(101));
const char* const kIdle = "idle";
const char* const kHappy = "happy";
const char* const kListening = "denger ipod";
const char* const kEating = "makankue";
const char* const kDrinking = "minum";
const char* const kPill = "makan obat";
const char* const kBloodTest = "tes darah";
const char* const kJuiceWaits = "AWAL";
const char* const kJuiceGone = "BLINK JUS ILANG";
const auto oMom = L.child("oMom", ui::framesAndLabels(291, {kIdle, kHappy, kListening, kEating, kDrinking, kPill, kBloodTest}));
const auto oMakanan = L.child("oMom.oKepala.oMakanan", ui::frames(10));
const auto oTensi = L.child("oMom.oTensi", ui::frames(12));
const auto oTensiCol = L.child("oMom.oTensi.oCol");
const auto oAAtas = L.text("oMom.oTensi.oAAtas");
const auto oABawah = L.text("oMom.oTensi.oABawah");
const auto oPopUp = L.child("oPopUp", ui::frames(11));
const auto oBox = L.child("oPopUp.oBox", ui::frames(3));
const auto oBox1 = L.child("oPopUp.oBox.oBox1", ui::framesAndLabels(3, {"LAGU1", "LAGU2", "LAGU3"}));
const auto oNot = L.child("oPopUp.oBox.oBox1.oNot");
const auto oTutor1 = L.child("oPopUp.oBox.oBox1.oTutor");
const auto oBox2 = L.child("oPopUp.oBox.oBox2", ui::frames(18));
const auto oMealBar = L.child("oPopUp.oBox.oBox2.oBar", ui::frames(21));
const auto oTutor2 = L.child("oPopUp.oBox.oBox2.oTutor");
const auto oBox3 = L.clip<BoxUiJusAnim>("oPopUp.oBox.oBox3", ui::framesAndLabels(160, {kJuiceWaits, "ANIM1", "ANIM2", "ANIM3",
                                                                                    "ANIM4", "ANIM5", "HINT5", kJuiceGone}));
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

// Box frames of the popup's oBox, and the popup's own frames.
constexpr int BOX_MUSIC = 1, BOX_MEALS = 2, BOX_JUICE = 3;
constexpr int POPUP_OPEN = 2, POPUP_CLOSE = 7;
// The mother's frames: the first of the idle loop, and her sound frames.
constexpr int MOM_IDLE = 31, MOM_EAT_SOUND = 166, MOM_MEAL_DONE = 181, MOM_DRINK_SOUND = 187;
constexpr int MOM_PILL_SOUND1 = 264, MOM_PILL_SOUND2 = 277;
// Meal box frames: rest, hint opening, hint closing; the meal bar's full frame.
constexpr int MEALS_REST = 10, MEALS_HINT_OPEN = 11, MEALS_HINT_CLOSE = 15, MEAL_BAR_FULL = 20;
constexpr int MEAL_BAR_STEP = 4;         // one meal
constexpr int JUICE_READY = 160;
constexpr int FRUITS = 8;                // the fruits of the juice box; a mix slot shows fruit n + 8 once given
constexpr int TENSI_MEASURING = 12;
constexpr int BAR_STEP = 20;
constexpr int TASKS = 5;
// Updates the timed work waits: song 1 after the box opens, the meal box after the fifth
// meal, the drink, the medicine, the win popup after the last tick.
constexpr int SONG_DELAY = 5, MEALS_DONE_DELAY = 30, DRINK_UPDATES = 36, MEDICINE_UPDATES = 21, WIN_DELAY = 20;
// The blood-pressure count: the steps of each figure, where the shown figures stop, and its end.
constexpr int TENSI_UPPER_STEP = 6, TENSI_LOWER_STEP = 4, TENSI_SHOWN_UPPER = 120, TENSI_SHOWN_LOWER = 80;
constexpr int TENSI_DONE = 180;
// The fruit tutor hand's place beside the first fruit of the recipe.
constexpr double TUTOR_FRUIT_DX = -165, TUTOR_FRUIT_DY = -220;
constexpr double EAT_VOLUME = 1.8, DRINK_VOLUME = 1.3, SONG_VOLUME = 0.5, PUMP_VOLUME = 0.8, SMILE_VOLUME = 0.7;

void advance(rt::MovieClip* c, int frames) { c->gotoAndStop(std::min(c->totalFrames(), c->currentFrame() + frames)); }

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

void eatSound() { SoundGame::playSFX("SOUNDEAT", "eat.wav", EAT_VOLUME); }
void startSong(int song) { SoundGame::playBGM("SOUNDSONG", "song" + std::to_string(song) + ".wav", SONG_VOLUME); }

bool songPlays() { return SoundGame::BGM.soundIsPlaying("SOUNDSONG"); }
bool menuMusicPlays() { return SoundGame::objBGM.name == DataGame::MENU && songPlays(); }

}  // namespace

// ---- creation -------------------------------------------------------------------------

GameStep2::GameStep2() {
    AddDispatcher();
    DataGame::WINBESTIARY = false;
    DataGame::PROSESBATH = false;
    DataGame::BUKAST4 = false;
    TaskListWarning::arm(*this, get(bTaskList), "GameStep2", {.look = ui::Hover, .onLeave = [this] { onLeaveEarly(); }});
    refillMealLists();
    // The couple of step 1 in the picture frame.
    get(oPigura)->gotoAndStop(2);
    for (const auto& part : oPiguraParts) get(part)->gotoAndStop(1);
    Global::bindMoreGames(get(bMore), ui::Hover);
    // No task is ticked yet; the ticks and glows never take the pointer.
    for (int n = 1; n <= TASKS; ++n) {
        Global::setMouseEnable(get(oCentang, n), false);
        get(oCentang, n)->setVisible(false);
        Global::setMouseEnable(get(oFade, n), false);
        bind(get(oTool, n), &GameStep2::onToolClick, ui::Hover, &GameStep2::takesTool);
    }
    // The popup's buttons: the music box, the meal box, the juice box.
    for (const char* key : {"oKnLagu", "oNextLagu"}) route(key, &GameStep2::nextSong, {}, &GameStep2::musicBoxOpen);
    for (const char* key : {"oKrLagu", "oPrevLagu"}) route(key, &GameStep2::prevSong, {}, &GameStep2::musicBoxOpen);
    route("oPlayLagu", &GameStep2::playSong, {}, &GameStep2::musicBoxOpen);
    route("oPauseLagu", &GameStep2::pauseSong, {}, &GameStep2::musicBoxOpen);
    route("oCloseStSatu", &GameStep2::closeMusic, {}, &GameStep2::musicBoxOpen);
    route("oMakan", &GameStep2::mamaMakan, {}, &GameStep2::takesMeal);
    route("bHintMakan", &GameStep2::openHintMakan);
    route("bCloseHintMakan", &GameStep2::closeHintMakan);
    route("oClosePopMakan", &GameStep2::cekPopMakan, {}, &GameStep2::mealBarOpen);
    route("oBuah", &GameStep2::mamaMinum, ui::Silent);   // a fruit answers with the true or false sound
    route("oCloseStMinum", &GameStep2::cekPopMinum, {}, &GameStep2::juiceStays);
    // The mother's own sounds, and the meal that leaves her hand once eaten.
    rt::MovieClip* mom = get(oMom);
    mom->addFrameScript(MOM_EAT_SOUND, eatSound);
    mom->addFrameScript(MOM_PILL_SOUND1, eatSound);
    mom->addFrameScript(MOM_PILL_SOUND2, eatSound);
    mom->addFrameScript(MOM_DRINK_SOUND, [] { SoundGame::playSFX("SOUNDDRINK", "drink.wav", DRINK_VOLUME); });
    mom->addFrameScript(MOM_MEAL_DONE, [this] { get(oMakanan)->setVisible(false); });
}

void GameStep2::refillMealLists() {
    arrBoy = DataGame::MAKANBOY;
    arrGirl = DataGame::MAKANGIRL;
    arrTwin = DataGame::MAKANTWIN;
}

void GameStep2::finishTask(int n) {
    get(oCentang, n)->setVisible(true);
    get(oFade, n)->setVisible(false);
    advance(get(oBar), BAR_STEP);
}

bool GameStep2::momIdles() const { return get(oMom)->currentLabel() == kIdle; }

// ---- the tools ------------------------------------------------------------------------

// A tool is taken only while its task is not ticked and the mother idles; otherwise the
// click is ignored without a sound.
bool GameStep2::takesTool(rt::MovieClip& tool) const {
    return !get(oCentang, Global::getNumber(tool.name()))->visible() && momIdles();
}

void GameStep2::onToolClick(rt::MovieClip& tool) {
    switch (Global::getNumber(tool.name())) {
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
    get(oMom)->gotoAndPlay(kListening);
    get(oPopUp)->gotoAndPlay(POPUP_OPEN);
    get(oBox)->gotoAndStop(BOX_MUSIC);
    Global::setMouseEnable(get(oTutor1), false);
    get(oNot)->setVisible(true);
    bukaLagu = true;
    counterLagu = 0;
}

// A box's buttons still show while the popup closes; a song started then would keep the
// mother listening with no box left to close, and every tool refuses her.
bool GameStep2::boxOpen(int n) const {
    rt::MovieClip* p = get(oPopUp);
    return p->currentFrame() >= POPUP_OPEN && p->currentFrame() < POPUP_CLOSE && get(oBox)->currentFrame() == n;
}

bool GameStep2::musicBoxOpen() const { return boxOpen(BOX_MUSIC); }

void GameStep2::changeSong(int song) {
    laguNow = song;
    // A song chosen before the first one started stays the song that plays.
    bukaLagu = false;
    counterLagu = 0;
    get(oBox1)->gotoAndStop(songLabel(laguNow));
    startSong(laguNow);
    get(oMom)->gotoAndPlay(kListening);
    get(oNot)->setVisible(true);
}

void GameStep2::nextSong() { changeSong(laguNow == 3 ? 1 : laguNow + 1); }

void GameStep2::prevSong() { changeSong(laguNow == 1 ? 3 : laguNow - 1); }

void GameStep2::playSong() {
    // Resuming restarts the music from the last pause: a song that plays on stays where it is.
    if (!songPlays()) SoundGame::resumeBGM("SOUNDSONG");
    get(oMom)->gotoAndPlay(kListening);
    get(oNot)->setVisible(true);
}

void GameStep2::pauseSong() {
    // Paused before the first song started: it must not start under the pause.
    bukaLagu = false;
    counterLagu = 0;
    SoundGame::stopBGM("SOUNDSONG");
    get(oMom)->gotoAndStop(kListening);
    get(oNot)->setVisible(false);
}

// Like the song buttons, only while the box is open: pressed again while the popup closes,
// it would send a mother who has since taken up the meter back to idle, and start the menu
// music over.
void GameStep2::closeMusic() {
    // The bar grows once, on the press that ticks the task.
    if (!get(oCentang, 1)->visible()) finishTask(1);
    get(oPopUp)->gotoAndPlay(POPUP_CLOSE);
    SoundGame::stopBGM("SOUNDSONG");
    SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);
    get(oNot)->setVisible(false);
    laguNow = 1;
    // Closed before the first song started: the menu music stays.
    bukaLagu = false;
    counterLagu = 0;
    get(oMom)->gotoAndPlay(MOM_IDLE);
}

// ---- meals (task 2) -------------------------------------------------------------------

// The meals start over, and so do the lists: the child kind always comes from the five meals
// that fill the bar, never from meals of an earlier bar.
void GameStep2::startMeals() {
    get(oPopUp)->gotoAndPlay(POPUP_OPEN);
    get(oBox)->gotoAndStop(BOX_MEALS);
    get(oMealBar)->gotoAndStop(1);
    refillMealLists();
    cekmakan = false;
    countermakan = 0;
    Global::setMouseEnable(get(oTutor2), false);
}

bool GameStep2::mealBarOpen() const { return get(oMealBar)->currentFrame() < MEAL_BAR_FULL; }

// A meal is taken while the mother idles and the bar is not full, and only while the box is
// open: a meal of a box closing early would count on the refilled lists, and a fifth one
// would complete the task with a child kind that one meal decided.
bool GameStep2::takesMeal() const { return momIdles() && mealBarOpen() && boxOpen(BOX_MEALS); }

void GameStep2::mamaMakan(int n) {
    get(oMom)->gotoAndPlay(kEating);
    rt::MovieClip* meal = get(oMakanan);
    meal->gotoAndStop(n);
    meal->setVisible(true);
    advance(get(oMealBar), MEAL_BAR_STEP);
    get(oTutor2)->setVisible(false);
    get(oBox2)->gotoAndStop(MEALS_REST);
    removeFirst(arrBoy, n);
    removeFirst(arrGirl, n);
    removeFirst(arrTwin, n);
    if (!mealBarOpen()) cekmakan = true;
}

void GameStep2::openHintMakan() { get(oBox2)->gotoAndPlay(MEALS_HINT_OPEN); }

void GameStep2::closeHintMakan() { get(oBox2)->gotoAndPlay(MEALS_HINT_CLOSE); }

// Closed early, the meals start over; refused once the bar is full.
void GameStep2::cekPopMakan() {
    refillMealLists();
    get(oBox2)->gotoAndStop(MEALS_REST);
    get(oPopUp)->gotoAndPlay(POPUP_CLOSE);
    cekmakan = false;
}

void GameStep2::completeMeals() {
    cekmakan = false;
    countermakan = 0;
    get(oCentang, 2)->setVisible(true);
    get(oFade, 2)->setVisible(false);
    // Only the meal box closes: a box the player opened meanwhile stays theirs.
    if (get(oBox)->currentFrame() == BOX_MEALS) {
        get(oBox2)->gotoAndStop(MEALS_REST);
        get(oPopUp)->gotoAndPlay(POPUP_CLOSE);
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
    get(oPopUp)->gotoAndPlay(POPUP_OPEN);
    get(oBox)->gotoAndStop(BOX_JUICE);
    rt::MovieClip* juice = get(oBox3);
    if (juice->currentFrame() != 1) juice->gotoAndStop(1);
    rt::MovieClip* tutor = get(oTutor3);
    Global::setMouseEnable(tutor, false);
    for (int slot = 1; slot <= 3; ++slot) get(oMix, slot)->gotoAndStop(drawFrom1To(FRUITS));
    // The tutor hand points at the recipe's first fruit.
    BitmapButton* fruit = get(oBuah, get(oMix, 1)->currentFrame());
    tutor->setX(fruit->x() + TUTOR_FRUIT_DX);
    tutor->setY(fruit->y() + TUTOR_FRUIT_DY);
}

// Taken while the box waits for a fruit: right, it fills the recipe's slot; wrong, the false sound.
void GameStep2::mamaMinum(int n) {
    BoxUiJusAnim* juice = get(oBox3);
    const std::string label = juice->currentLabel();
    if (label != kJuiceWaits && label != "ANIM1" && label != "ANIM2") return;
    get(oTutor3)->setVisible(false);
    for (int slot = 1; slot <= 3; ++slot) {
        rt::MovieClip* mix = get(oMix, slot);
        if (mix->currentFrame() != n || n > FRUITS) continue;
        SoundGame::playSFX("SOUNDTRUE", DataGame::TRUE, DataGame::TRUEVOL);
        ++jalanAnim;
        mix->gotoAndStop(n + FRUITS);
        get(oBintang[slot - 1])->gotoAndPlay(2);
        juice->runFrom(stageLabel(jalanAnim));
        return;
    }
    SoundGame::playSFX("SOUNDFALSE", DataGame::FALSE, DataGame::FALSEVOL);
}

void GameStep2::onClickBahan() {
    const std::string label = get(oBox3)->currentLabel();
    const std::string digits = label.size() > 4 ? label.substr(4) : std::string();
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    const int n = std::stoi(digits);
    bind(get(oJuiceCol, n), &GameStep2::onJuiceStage);
    frameNow = n;
}

void GameStep2::onJuiceStage() {
    get(oBox3)->runFrom(stageLabel(frameNow));
    if (frameNow == 5) cekminum = true;
}

// Refused while the juice goes to the mother.
bool GameStep2::juiceStays() const { return get(oBox3)->currentLabel() != kJuiceGone; }

void GameStep2::cekPopMinum() {
    for (int slot = 1; slot <= 3; ++slot) get(oMix, slot)->setAlpha(1);
    get(oTutor3)->setVisible(true);
    get(oBox3)->gotoAndStop(1);
    get(oPopUp)->gotoAndPlay(POPUP_CLOSE);
    cekminum = false;
    jalanAnim = 0;
}

void GameStep2::startDrinking() {
    cekminum = false;
    get(oPopUp)->gotoAndPlay(POPUP_CLOSE);
    Global::setMouseEnable(get(oTool, 3), false);
    get(oMom)->gotoAndPlay(kDrinking);
    slsminnum = true;
}

// ---- medicine (task 4) ----------------------------------------------------------------

void GameStep2::startMedicine() {
    slsobat = true;
    get(oMom)->gotoAndPlay(kPill);
}

// ---- blood pressure (task 5) ----------------------------------------------------------

void GameStep2::startBloodPressure() {
    get(oTool, 5)->setVisible(false);
    get(oFade, 5)->setVisible(false);
    get(oMom)->gotoAndStop(kBloodTest);
    bind(oTensiCol, &GameStep2::onMeasure);
}

void GameStep2::onMeasure() {
    get(oTensi)->gotoAndStop(TENSI_MEASURING);
    unbind(oTensiCol, &GameStep2::onMeasure);
    cekDarah = true;
    SoundGame::playSFX("SOUNDPUMP", "pump.wav", PUMP_VOLUME);
}

void GameStep2::countBloodPressure() {
    angkaAtas += TENSI_UPPER_STEP;
    angkaBawah += TENSI_LOWER_STEP;
    const bool held = angkaAtas >= TENSI_SHOWN_UPPER;
    get(oAAtas)->setText(std::to_string(held ? TENSI_SHOWN_UPPER : angkaAtas));
    get(oABawah)->setText(std::to_string(held ? TENSI_SHOWN_LOWER : angkaBawah));
    if (angkaAtas < TENSI_DONE) return;
    cekDarah = false;
    get(oMom)->gotoAndPlay(MOM_IDLE);
    get(oTool, 5)->setVisible(true);
    finishTask(5);
}

// ---- leaving early --------------------------------------------------------------------

// Only the title screen starts the menu music: a song of the music box, or its pause, would
// otherwise go on through the task list and the steps after it.
void GameStep2::onLeaveEarly() {
    if (!menuMusicPlays()) SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);
}

// ---- the per-frame step ---------------------------------------------------------------

void GameStep2::Update(rt::Event&) {
    // Song 1, a moment after the music box opened.
    if (bukaLagu && ++counterLagu >= SONG_DELAY) {
        counterLagu = 0;
        bukaLagu = false;
        startSong(1);
    }
    if (cekDarah) countBloodPressure();
    if (cekmakan && ++countermakan >= MEALS_DONE_DELAY) completeMeals();
    // The juice is drunk once it is ready and the mother is free for it.
    if (cekminum) {
        BoxUiJusAnim* juice = get(oBox3);
        if (get(oBox)->currentFrame() == BOX_JUICE && juice->visible() && juice->currentFrame() == JUICE_READY &&
            momIdles())
            startDrinking();
    }
    if (slsminnum && ++counterminum >= DRINK_UPDATES) {
        slsminnum = false;
        counterminum = 0;
        finishTask(3);
    }
    // Every task ticked: the mother is happy, once.
    bool allTicked = true;
    for (int n = 1; n <= TASKS; ++n) allTicked = allTicked && get(oCentang, n)->visible();
    if (allTicked) {
        selesaiStage = true;
        rt::MovieClip* mom = get(oMom);
        if (mom->currentLabel() != kHappy) {
            mom->gotoAndPlay(kHappy);
            SoundGame::playSFX("SOUNDSMILE", "smile.wav", SMILE_VOLUME);
        }
    }
    if (slsobat && ++counterobat >= MEDICINE_UPDATES) {
        slsobat = false;
        counterobat = 0;
        finishTask(4);
    }
    // The win popup, once.
    if (selesaiStage && ++counterSelesai == WIN_DELAY) YouDidPopup::open(*this, "winYouDid", "GameStep2", "Task", 3);
}

// The bath and dress step. Sections: the names the screen relies on; creation; the tools (activating, picking up, dragging task by task, releasing); the
// swaddle; the dressing; the twin switch; done, next and leaving early; the update.
#include "steps/GameStep4.h"

#include <cctype>

#include "runtime/ClassRegistry.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "shell/TaskListWarning.h"
#include "shell/YouDidPopup.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "state/Jenis.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("GameStep4", GameStep4);

namespace {

const ui::Layout L("GameStep4");
const auto oBox = L.child("oBox", ui::frames(13));                       // the tray: 6 first page, 7 second, 8 third, 9-13 leaving
const auto oTool = L.family("oBox.oTool", 1, 7, ui::frames(2));          // frame 1 idle, 2 active
const auto oToolDiaper = L.child("oBox.oTool5", ui::frames(4));          // 1/2 boy's/girl's idle, 3/4 active
constexpr int BABY_SWADDLED = 128;                                        // the baby's last frame: swaddled, dressing
const auto oBaby = L.child("oBaby", ui::framesAndLabels(BABY_SWADDLED, {"idle", "hepi", "bayi dibedong"}));
const auto oKepala = L.child("oBaby.oKepala", ui::labels({"hepi"}));
const auto oMata = L.child("oBaby.oKepala.oMata");
const auto oMataStengah = L.child("oBaby.oKepala.oMataStengah");
const auto oSensor = L.child("oBaby.oSensor", ui::labels({"popok1", "popok2"}));
const auto oBedong = L.child("oBaby.oBedong", ui::frames(4));             // item n on frame n
const auto oPita = L.child("oBaby.oPita", ui::frames(4));
const auto oTopi = L.child("oBaby.oTopi", ui::frames(4));
constexpr int WATER_FULL = 13, FOAM_FULL = 13, FOAM_SPOTS = 13;
constexpr int OIL_SPOTS = 4, POWDER_SPOTS = 3;
constexpr int TRAY_SECOND_PAGE = 7, TRAY_LEAVING = 9;
constexpr int PANEL_OPENS = 2, PANEL_DRESSING = 7;
constexpr int SWADDLE_UPDATES = 7;                                         // from the swaddle cloth to the dressing panel
constexpr double TASK_LIST_X_ALONE = 670.9;                                // the twin switch's place, free for one baby
constexpr double SHOWER_VOLUME = 0.7;
const auto oAir = L.child("oAir", ui::frames(WATER_FULL));                // the water: 1 dry to 13 full
const auto oAirRiak = L.child("oAir.oAir", ui::frames(2));                // plays from 2 on full water
const auto oBusa = L.child("oBusa", ui::frames(FOAM_FULL));               // the foam: 1 none to 13 full
const auto oBusaSpot = L.family("oBusa.oBusa.oBusa", 1, FOAM_SPOTS, ui::labels({"jatoh disiram"}));
const auto oAirAtas = L.child("oAirAtas");
const auto oAlas = L.child("oAlas", ui::frames(2));
const auto oSpotMinyak = L.child("oSpotMinyak");
const auto oSpotO = L.family("oSpotMinyak.oSpotO", 1, OIL_SPOTS, ui::frames(16));
const auto oSpotBedak = L.child("oSpotBedak");
const auto oSpotB = L.family("oSpotBedak.oSpotB", 1, POWDER_SPOTS, ui::frames(17));
const auto oPanahSensor = L.child("oPanahSensor");
const auto oTabStage4 = L.child("oTabStage4", ui::frames(PANEL_OPENS));  // 1 closed, plays from 2 to open
const auto oPanelBox = L.child("oTabStage4.oBox", ui::frames(PANEL_DRESSING));   // one page per tab; opens on 7
const auto oReset = L.child("oReset");
const auto oDone = L.child("oDone");
const auto bGantiBayi = L.child("bGantiBayi");
const auto bMore = L.child("bMore");
const auto bTaskList = L.child("bTaskList");
// Routed buttons of the dressing panel.
const auto oTabb = L.buttons("oTabStage4.oTabb", 1, 3);
const auto oBedongItem = L.buttons("oTabStage4.oBox.oBedong", 1, 4);
const auto oPitaItem = L.buttons("oTabStage4.oBox.oPita", 1, 4);
const auto oTopiItem = L.buttons("oTabStage4.oBox.oTopi", 1, 4);

// The tools in the hand ("TOOL" + noTool), each with its hit area at the same path: the one
// handle oHit looks it up in whichever is held; the others declare it for their symbol.
const ui::Layout TOOL1("TOOL1"), TOOL2("TOOL2"), TOOL3("TOOL3"), TOOL4("TOOL4"), TOOL5("TOOL5"), TOOL6("TOOL6");
const auto oHit = TOOL1.object("oHit");
const auto oHitDeclared = {TOOL2.object("oHit"), TOOL3.object("oHit"), TOOL4.object("oHit"), TOOL5.object("oHit"),
                           TOOL6.object("oHit")};
const auto diaperCursor = TOOL5.require("", ui::frames(2));               // 1 the girl's diaper, 2 the boy's

const std::string kShower = "SOUNDSHOWER";
const char* const kPopokGirl = "popok1";   // the sensor's labels: the girl's diaper on
const char* const kPopokBoy = "popok2";    //                       the boy's diaper on

bool isTwin() { return DataGame::GENDERANAK == "TWIN"; }

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// ---- creation -----------------------------------------------------------------------

GameStep4::GameStep4()
    : counterAir(DataGame::COUNTERALPHA),
      counterSabun(DataGame::COUNTERALPHA),
      counterBusa(FOAM_SPOTS + 1, ui::RubCounter(DataGame::COUNTERALPHA)),
      counterLap(DataGame::COUNTERALPHA) {
    AddDispatcher();
    // Before the part clips bind on their first frame: the eyelashes follow the twin on show.
    DataGame::WINBESTIARY = false;
    DataGame::PROSESBATH = true;
    // Leaving early, once the game has been finished; a single baby needs no switch, so the
    // task-list button takes its place.
    if (TaskListWarning::arm(*this, get(bTaskList), "GameStep4") && !isTwin()) get(bTaskList)->setX(TASK_LIST_X_ALONE);
    // Every visit dresses the babies from the first cloth, ribbon and hat.
    DataGame::FRAMEBEDONG1 = DataGame::FRAMETOPI1 = DataGame::FRAMEPITA1 = 1;
    DataGame::FRAMEBEDONG2 = DataGame::FRAMETOPI2 = DataGame::FRAMEPITA2 = 1;
    Global::bindMoreGames(get(bMore));
    // The tool in the hand follows the pointer and is put down on the release.
    onPointer(rt::Events::MouseMove, &GameStep4::onScreenMove);
    onPointer(rt::Events::MouseUp, &GameStep4::onScreenUp);
    // Twins are bathed one at a time, starting with the first.
    if (!isTwin()) {
        get(bGantiBayi)->setVisible(false);
    } else {
        DataGame::FRAMECHILDBULUMATA = 1;
        bind(bGantiBayi, &GameStep4::onGantiBayi);
    }
    // The shower lights up first.
    cekTool(1);
    // The oil and powder spots, reset and done wait for their tasks.
    for (const auto* part : {&oSpotBedak, &oSpotMinyak, &oReset, &oDone}) get(*part)->setVisible(false);
    Global::setMouseEnable(get(oPanahSensor), false);
    get(oPanahSensor)->setVisible(false);
    get(oTabStage4)->gotoAndStop(1);
    bind(oReset, &GameStep4::onReset);
    bind(oDone, &GameStep4::onDone);
    route("oTabb", &GameStep4::onClickTab);
    for (const char* item : {"oBedong", "oPita", "oTopi"}) route(item, &GameStep4::onDressUpItem);
}

// ---- the tools ----------------------------------------------------------------------

int GameStep4::diaperIdleFrame() const {
    if (DataGame::GENDERANAK == "BOY") return 1;
    if (DataGame::GENDERANAK == "GIRL") return 2;
    return DataGame::FRAMECHILDBULUMATA == 1 ? 2 : 1;
}

int GameStep4::diaperActiveFrame() const { return diaperIdleFrame() + 2; }

void GameStep4::cekTool(int task) {
    if (task == 7) {
        bind(oTool.at(7), &GameStep4::onSwaddleDown, ui::Press);
        return;
    }
    if (task < 1 || task > 6) return;
    // The tools of the page on show go idle, then the one asked for lights up.
    const int first = task <= 3 ? 1 : 4;
    for (int n = first; n < first + 3; ++n) {
        rt::MovieClip* t = get(oTool, n);
        unbind(t, &GameStep4::onToolDown);
        Global::setMouseEnable(t, false);
        t->gotoAndStop(n == 5 ? diaperIdleFrame() : 1);
    }
    rt::MovieClip* t = get(oTool, task);
    // A press while a tool is held does nothing.
    bind(t, &GameStep4::onToolDown, ui::Press, &GameStep4::handEmpty);
    Global::setMouseEnable(t, true);
    t->gotoAndStop(task == 5 ? diaperActiveFrame() : 2);
    noTool = task;
}

bool GameStep4::handEmpty() const { return !m_drag.holding(); }

void GameStep4::onToolDown(rt::Event& e) {
    // Never a second shower sound over one that still plays; never while muted (the sound
    // front refuses loops then).
    if (noTool == 1 && !SoundGame::SFX.soundIsPlaying(kShower)) SoundGame::playSFXLoop(kShower, "watera.wav", SHOWER_VOLUME);
    rt::MovieClip* held = m_drag.pickUp(*this, "TOOL" + std::to_string(noTool), e.stagePoint, "", rubPlace());
    if (noTool == 5 && held) {
        get(oPanahSensor)->setVisible(true);
        // The diaper of the baby whose icon is lit: the boy's is frame 2 of the cursor.
        held->gotoAndStop(get(oToolDiaper)->currentFrame() == 3 ? 2 : 1);
    }
}

// Where the tool in the hand must rub: the hint shows there when the tool is held still.
const rt::DisplayObject* GameStep4::rubPlace() const {
    switch (noTool) {
    case 1: case 2: case 3: return get(oAir);
    case 4: return get(oSpotMinyak);
    case 5: return get(oSensor);
    case 6: return get(oSpotBedak);
    default: return nullptr;
    }
}

void GameStep4::onScreenMove(rt::Event& e) {
    if (!m_drag.holding()) return;
    m_drag.follow(e.stagePoint);
    switch (noTool) {
    case 1: sabunDone ? rinsing() : wetting(); break;
    case 2: soaping(); break;
    case 3: drying(); break;
    case 4: oiling(); break;
    case 5: diapering(); break;
    case 6: powdering(); break;
    default: break;
    }
}

namespace {
const rt::DisplayObject* hitOf(const rt::MovieClip* cursor) { return oHit.in(cursor); }
}  // namespace

void GameStep4::taskDone() {
    SoundGame::playSFX("SOUNDTRUE", DataGame::TRUE, DataGame::TRUEVOL);
    get(oBaby)->gotoAndPlay("hepi");
    get(oKepala)->gotoAndPlay("hepi");
}

void GameStep4::stopShower() { SoundGame::stopSFXLoop(kShower); }

void GameStep4::wetting() {
    rt::MovieClip* water = get(oAir);
    counterAir.rub(hitOf(cursor()), water, water);
    if (water->currentFrame() != WATER_FULL) return;
    counterAir.reset();
    m_drag.drop();
    get(oAirRiak)->gotoAndPlay(2);
    stopShower();
    taskDone();
    cekTool(2);
}

void GameStep4::soaping() {
    rt::MovieClip* water = get(oAir);
    rt::MovieClip* foam = get(oBusa);
    if (counterSabun.rub(hitOf(cursor()), water, foam)) water->prevFrame();
    if (foam->currentFrame() != FOAM_FULL) return;
    counterSabun.reset();
    water->gotoAndStop(1);
    m_drag.drop();
    cekTool(1);
    taskDone();
    sabunDone = true;
}

void GameStep4::rinsing() {
    const rt::DisplayObject* hit = hitOf(cursor());
    const int A = DataGame::COUNTERALPHA;
    for (int i = 1; i <= FOAM_SPOTS; ++i) {
        rt::MovieClip* spot = get(oBusaSpot, i);
        // Each spot falls once, on exactly its A-th overlapping move.
        if (counterBusa[size_t(i)].rub(hit, spot) && counterBusa[size_t(i)].count() == A) {
            spot->gotoAndPlay("jatoh disiram");
            ++jumlahBusa;
            get(oAir)->nextFrame();
        }
    }
    if (jumlahBusa != FOAM_SPOTS) return;
    get(oAir)->gotoAndStop(WATER_FULL);
    m_drag.drop();
    get(oAirRiak)->gotoAndPlay(2);
    taskDone();
    cekTool(3);
    stopShower();
}

void GameStep4::drying() {
    rt::MovieClip* water = get(oAir);
    if (counterLap.rub(hitOf(cursor()), water)) water->prevFrame();
    if (water->currentFrame() != 1) return;
    counterLap.reset();
    m_drag.drop();
    for (const auto* part : {&oAir, &oBusa}) get(*part)->removeFromParent();
    get(oBox)->nextFrame();
    cekTool(4);
    taskDone();
    get(oAirAtas)->setVisible(false);
    Global::setMouseEnable(get(oAirAtas), false);
    get(oAlas)->gotoAndPlay(2);
    get(oSpotMinyak)->setVisible(true);
}

// Each spot is treated once, on the first move that covers it. True on the move that treats
// the last. noTool stays 6 on the third page: it is the completion's drop of the tool that
// keeps later moves from coming here again.
bool GameStep4::treatSpots(const ui::Family<rt::MovieClip>& spots, int& treated) {
    const rt::DisplayObject* hit = hitOf(cursor());
    bool last = false;
    for (int i = spots.first(); i <= spots.last(); ++i) {
        rt::MovieClip* spot = get(spots, i);
        if (spot->currentFrame() == 1 && ui::RubCounter::overlaps(hit, spot)) {
            spot->gotoAndPlay(2);
            last = ++treated == spots.last();
        }
    }
    return last;
}

void GameStep4::oiling() {
    if (!treatSpots(oSpotO, counterminyak)) return;
    m_drag.drop();
    cekTool(5);
    taskDone();
}

void GameStep4::diapering() {
    rt::MovieClip* sensor = get(oSensor);
    if (!ui::RubCounter::overlaps(hitOf(cursor()), sensor)) return;
    sensor->gotoAndStop(cursor()->currentFrame() == 2 ? kPopokBoy : kPopokGirl);
    get(oSpotBedak)->setVisible(true);
    m_drag.drop();
    get(oPanahSensor)->setVisible(false);
    cekTool(6);
    taskDone();
}

void GameStep4::powdering() {
    if (!treatSpots(oSpotB, Counterbedak)) return;
    m_drag.drop();
    get(oBox)->nextFrame();
    taskDone();
    cekTool(7);
}

void GameStep4::onScreenUp() {
    stopShower();
    get(oPanahSensor)->setVisible(false);
    m_drag.drop();   // every count stays: the task goes on at the next pickup
}

// ---- the swaddle ----------------------------------------------------------------------

void GameStep4::onSwaddleDown() {
    rt::MovieClip* t = get(oTool, 7);
    unbind(t, &GameStep4::onSwaddleDown);
    Global::setMouseEnable(t, false);   // the tray is leaving
    get(oBox)->gotoAndPlay(TRAY_LEAVING);
    get(oBaby)->gotoAndPlay("bayi dibedong");
    bolBedong = true;
    // The oil's shine and the powder stay on the skin, under the swaddle cloth.
    for (const auto* part : {&oSpotMinyak, &oSpotBedak}) get(*part)->setVisible(false);
}

// ---- the dressing -----------------------------------------------------------------------

int GameStep4::outfitSet() const { return DataGame::FRAMECHILDBULUMATA == 2 ? 2 : 1; }

void GameStep4::onClickTab(int page) { get(oPanelBox)->gotoAndStop(page); }

// Rows oBedong, oPita, oTopi: the item (the index) of the piece the key names.
void GameStep4::onDressUpItem(const ButtonClick& c) { onDressUpBayi(c.index, c.key.substr(1)); }

void GameStep4::onDressUpBayi(int item, const std::string& word) {
    DataGame::setLook("FRAME" + upper(word) + std::to_string(outfitSet()), item);
    showClothes();
}

void GameStep4::showClothes() {
    const bool second = outfitSet() == 2;
    get(oBedong)->gotoAndStop(second ? DataGame::FRAMEBEDONG2 : DataGame::FRAMEBEDONG1);
    get(oTopi)->gotoAndStop(second ? DataGame::FRAMETOPI2 : DataGame::FRAMETOPI1);
    get(oPita)->gotoAndStop(second ? DataGame::FRAMEPITA2 : DataGame::FRAMEPITA1);
}

void GameStep4::onReset() {
    if (outfitSet() == 2)
        DataGame::FRAMEBEDONG2 = DataGame::FRAMEPITA2 = DataGame::FRAMETOPI2 = 1;
    else
        DataGame::FRAMEBEDONG1 = DataGame::FRAMEPITA1 = DataGame::FRAMETOPI1 = 1;
    showClothes();
}

// ---- the twin switch ----------------------------------------------------------------------

void GameStep4::loopGanti(rt::MovieClip* container, const std::string& item, int value) {
    DataGame::setLook("FRAMECHILD" + upper(item), value);
    Jenis::rebind(container, "CHILD", item);
}

// The other twin is decided once and the eyelash field written whether or not an eyelash
// clip is bound at this moment (between blinks none may be): the diaper, the icon and the
// dressing below all follow the field.
void GameStep4::onGantiBayi() {
    const int v = DataGame::FRAMECHILDBULUMATA == 1 ? 2 : 1;
    DataGame::FRAMECHILDBULUMATA = v;
    for (const auto* head : {&oKepala, &oMata, &oMataStengah}) loopGanti(get(*head), "BULUMATA", v);

    if (get(oBaby)->currentFrame() >= BABY_SWADDLED) {
        showClothes();
        return;
    }
    rt::MovieClip* sensor = get(oSensor);
    const std::string worn = sensor->currentFrameLabel();
    if (worn == kPopokGirl || worn == kPopokBoy) sensor->gotoAndStop(v == 2 ? kPopokBoy : kPopokGirl);
    rt::MovieClip* tray = get(oBox);
    rt::MovieClip* icon = get(oToolDiaper);
    if (tray->currentFrame() == TRAY_SECOND_PAGE) {
        const bool active = icon->currentFrame() >= 3;
        icon->gotoAndStop((v == 2 ? 1 : 2) + (active ? 2 : 0));
    }
}

// ---- done and next ------------------------------------------------------------------

void GameStep4::onDone() {
    DataGame::BUKAST4 = false;
    YouDidPopup::open(*this, "windowWin", "GameStep4", "Ending", 4);
}

// ---- the update -----------------------------------------------------------------------

void GameStep4::Update(rt::Event&) {
    if (!bolBedong) return;
    if (++counterBedong < SWADDLE_UPDATES) return;
    get(oTabStage4)->gotoAndPlay(PANEL_OPENS);
    get(oPanelBox)->gotoAndStop(PANEL_DRESSING);
    get(oBox)->removeFromParent();
    bolBedong = false;
    counterBedong = 0;
    for (const auto* part : {&oReset, &oDone}) get(*part)->setVisible(true);
}

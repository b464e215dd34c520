// The bath and dress step. Sections: the names the screen relies on; the routed rows;
// creation; the tools (activating, picking up, dragging task by task, releasing); the
// swaddle; the dressing; the twin switch; done, next and leaving early; the update.
#include "steps/GameStep4.h"

#include <cctype>

#include "runtime/ClassRegistry.h"
#include "shell/ButtonRoutes.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "shell/TaskListWarning.h"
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
const auto oBaby = L.child("oBaby", ui::framesAndLabels(128, {"idle", "hepi", "bayi dibedong"}));
const auto oKepala = L.child("oBaby.oKepala", ui::labels({"hepi"}));
const auto oMata = L.child("oBaby.oKepala.oMata");
const auto oMataStengah = L.child("oBaby.oKepala.oMataStengah");
const auto oSensor = L.child("oBaby.oSensor", ui::labels({"popok1", "popok2"}));
const auto oBedong = L.child("oBaby.oBedong", ui::frames(4));             // item n on frame n
const auto oPita = L.child("oBaby.oPita", ui::frames(4));
const auto oTopi = L.child("oBaby.oTopi", ui::frames(4));
const auto oAir = L.child("oAir", ui::frames(13));                        // the water: 1 dry to 13 full
const auto oAirRiak = L.child("oAir.oAir", ui::frames(2));                // plays from 2 on full water
const auto oBusa = L.child("oBusa", ui::frames(13));                      // the foam: 1 none to 13 full
const auto oBusaSpot = L.family("oBusa.oBusa.oBusa", 1, 13, ui::labels({"jatoh disiram"}));
const auto oAirAtas = L.child("oAirAtas");
const auto oAlas = L.child("oAlas", ui::frames(2));
const auto oSpotMinyak = L.child("oSpotMinyak");
const auto oSpotO = L.family("oSpotMinyak.oSpotO", 1, 4, ui::frames(16));
const auto oSpotBedak = L.child("oSpotBedak");
const auto oSpotB = L.family("oSpotBedak.oSpotB", 1, 3, ui::frames(17));
const auto oPanahSensor = L.child("oPanahSensor");
const auto oTabStage4 = L.child("oTabStage4", ui::frames(2));            // 1 closed, plays from 2 to open
const auto oPanelBox = L.child("oTabStage4.oBox", ui::frames(7));        // one page per tab; opens on 7
const auto oReset = L.child("oReset");
const auto oDone = L.child("oDone");
const auto bGantiBayi = L.child("bGantiBayi");
const auto bMore = L.child("bMore");
const auto bTaskList = L.child("bTaskList");
// Routed buttons of the dressing panel (rows below).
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

const ui::Layout WIN("TRANSISIYOUDID");
const auto bNextGame = WIN.child("bNextGame", ui::frames(2));

const std::string kShower = "SOUNDSHOWER";
const char* const kPopokGirl = "popok1";   // the sensor's labels: the girl's diaper on
const char* const kPopokBoy = "popok2";    //                       the boy's diaper on

bool isTwin() { return DataGame::GENDERANAK == "TWIN"; }

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// ---- routed rows --------------------------------------------------------------------

const ButtonRoutes::Rows s_rows{
    {"oTabb", [](const ButtonClick& c) { if (GameStep4* s = GameStep4::GetInstance()) s->onClickTab(c.index); }},
    {"oBedong", [](const ButtonClick& c) { if (GameStep4* s = GameStep4::GetInstance()) s->onDressUpBayi(c.index, c.key.substr(1)); }},
    {"oPita", [](const ButtonClick& c) { if (GameStep4* s = GameStep4::GetInstance()) s->onDressUpBayi(c.index, c.key.substr(1)); }},
    {"oTopi", [](const ButtonClick& c) { if (GameStep4* s = GameStep4::GetInstance()) s->onDressUpBayi(c.index, c.key.substr(1)); }},
};

}  // namespace

// ---- creation -----------------------------------------------------------------------

GameStep4::GameStep4()
    : counterAir(DataGame::COUNTERALPHA),
      counterSabun(DataGame::COUNTERALPHA),
      counterBusa(14, ui::RubCounter(DataGame::COUNTERALPHA)),
      counterLap(DataGame::COUNTERALPHA) {
    // 1.
    AddDispatcher();
    // 2. Before the part clips bind on their first frame: the eyelashes follow the twin on show.
    DataGame::WINBESTIARY = false;
    DataGame::PROSESBATH = true;
    // 3.
    if (rt::MovieClip* b = get(bTaskList)) {
        if (DataGame::isLocked()) {
            b->setVisible(false);
        } else {
            if (!isTwin()) b->setX(670.9);   // the switch's place, free for a single baby
            bind(b, &GameStep4::onTaskList);
        }
    }
    // 4.
    DataGame::FRAMEBEDONG1 = DataGame::FRAMETOPI1 = DataGame::FRAMEPITA1 = 1;
    DataGame::FRAMEBEDONG2 = DataGame::FRAMETOPI2 = DataGame::FRAMEPITA2 = 1;
    // 5.
    bind(bMore, &GameStep4::onMore);
    // 6.
    onPointer(rt::Events::MouseMove, &GameStep4::onScreenMove);
    onPointer(rt::Events::MouseUp, &GameStep4::onScreenUp);
    // 7.
    if (!isTwin()) {
        if (rt::MovieClip* b = get(bGantiBayi)) b->setVisible(false);
    } else {
        DataGame::FRAMECHILDBULUMATA = 1;
        bind(bGantiBayi, &GameStep4::onGantiBayi);
    }
    // 8.
    cekTool(1);
    // 9.
    for (const auto* part : {&oSpotBedak, &oSpotMinyak, &oReset, &oDone})
        if (rt::MovieClip* c = get(*part)) c->setVisible(false);
    // 10.
    if (rt::MovieClip* arrow = get(oPanahSensor)) {
        Global::setMouseEnable(arrow, false);
        arrow->setVisible(false);
    }
    // 11.
    if (rt::MovieClip* panel = get(oTabStage4)) panel->gotoAndStop(1);
    // 12.
    bind(oReset, &GameStep4::onReset);
    bind(oDone, &GameStep4::onDone);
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
        bindPress(oTool.at(7), &GameStep4::onSwaddleDown);
        return;
    }
    if (task < 1 || task > 6) return;
    // The tools of the page on show go idle, then the one asked for lights up.
    const int first = task <= 3 ? 1 : 4;
    for (int n = first; n < first + 3; ++n) {
        rt::MovieClip* t = get(oTool, n);
        if (!t) continue;
        off(t, rt::Events::MouseDown, &GameStep4::onToolDown);
        Global::setMouseEnable(t, false);
        t->gotoAndStop(n == 5 ? diaperIdleFrame() : 1);
    }
    if (rt::MovieClip* t = get(oTool, task)) {
        bindPress(t, &GameStep4::onToolDown);
        Global::setMouseEnable(t, true);
        t->gotoAndStop(task == 5 ? diaperActiveFrame() : 2);
    }
    noTool = task;
}

void GameStep4::onToolDown(rt::Event& e) {
    if (m_drag.holding()) return;   // a press while a tool is held does nothing
    ButtonRoutes::playClick();
    // Never a second shower sound over one that still plays; never while muted (the sound
    // front refuses loops then).
    if (noTool == 1 && !SoundGame::SFX.soundIsPlaying(kShower)) SoundGame::playSFXLoop(kShower, "watera.wav", 0.7);
    rt::MovieClip* held = m_drag.pickUp(*this, "TOOL" + std::to_string(noTool), e.stagePoint);
    if (noTool == 5 && held) {
        if (rt::MovieClip* arrow = get(oPanahSensor)) arrow->setVisible(true);
        // The diaper of the baby whose icon is lit: the boy's is frame 2 of the cursor.
        rt::MovieClip* icon = get(oToolDiaper);
        held->gotoAndStop(icon && icon->currentFrame() == 3 ? 2 : 1);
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
    if (rt::MovieClip* b = get(oBaby)) b->gotoAndPlay("hepi");
    if (rt::MovieClip* k = get(oKepala)) k->gotoAndPlay("hepi");
}

void GameStep4::stopShower() { SoundGame::stopSFXLoop(kShower); }

void GameStep4::wetting() {
    rt::MovieClip* water = get(oAir);
    counterAir.rub(hitOf(cursor()), water, water);
    if (!water || water->currentFrame() != 13) return;
    counterAir.reset();
    m_drag.drop();
    if (rt::MovieClip* r = get(oAirRiak)) r->gotoAndPlay(2);
    stopShower();
    taskDone();
    cekTool(2);
}

void GameStep4::soaping() {
    rt::MovieClip* water = get(oAir);
    rt::MovieClip* foam = get(oBusa);
    if (counterSabun.rub(hitOf(cursor()), water, foam) && water) water->prevFrame();
    if (!foam || foam->currentFrame() != 13) return;
    counterSabun.reset();
    if (water) water->gotoAndStop(1);
    m_drag.drop();
    cekTool(1);
    taskDone();
    sabunDone = true;
}

void GameStep4::rinsing() {
    const rt::DisplayObject* hit = hitOf(cursor());
    const int A = DataGame::COUNTERALPHA;
    for (int i = 1; i <= 13; ++i) {
        rt::MovieClip* spot = get(oBusaSpot, i);
        // Each spot falls once, on exactly its A-th overlapping move.
        if (counterBusa[size_t(i)].rub(hit, spot) && counterBusa[size_t(i)].count() == A) {
            spot->gotoAndPlay("jatoh disiram");
            ++jumlahBusa;
            if (rt::MovieClip* water = get(oAir)) water->nextFrame();
        }
    }
    if (jumlahBusa != 13) return;
    if (rt::MovieClip* water = get(oAir)) water->gotoAndStop(13);
    m_drag.drop();
    if (rt::MovieClip* r = get(oAirRiak)) r->gotoAndPlay(2);
    taskDone();
    cekTool(3);
    stopShower();
}

void GameStep4::drying() {
    rt::MovieClip* water = get(oAir);
    if (counterLap.rub(hitOf(cursor()), water) && water) water->prevFrame();
    if (!water || water->currentFrame() != 1) return;
    counterLap.reset();
    m_drag.drop();
    for (const auto* part : {&oAir, &oBusa})
        if (rt::MovieClip* c = get(*part)) c->removeFromParent();
    if (rt::MovieClip* tray = get(oBox)) tray->nextFrame();
    cekTool(4);
    taskDone();
    if (rt::MovieClip* top = get(oAirAtas)) {
        top->setVisible(false);
        Global::setMouseEnable(top, false);
    }
    if (rt::MovieClip* mat = get(oAlas)) mat->gotoAndPlay(2);
    if (rt::MovieClip* spots = get(oSpotMinyak)) spots->setVisible(true);
}

void GameStep4::oiling() {
    const rt::DisplayObject* hit = hitOf(cursor());
    bool last = false;
    for (int i = 1; i <= 4; ++i) {
        rt::MovieClip* spot = get(oSpotO, i);
        if (spot && spot->currentFrame() == 1 && ui::RubCounter::overlaps(hit, spot)) {
            spot->gotoAndPlay(2);
            last = ++counterminyak == 4;
        }
    }
    if (!last) return;
    m_drag.drop();
    cekTool(5);
    taskDone();
}

void GameStep4::diapering() {
    rt::MovieClip* sensor = get(oSensor);
    if (!ui::RubCounter::overlaps(hitOf(cursor()), sensor)) return;
    sensor->gotoAndStop(cursor()->currentFrame() == 2 ? kPopokBoy : kPopokGirl);
    if (rt::MovieClip* spots = get(oSpotBedak)) spots->setVisible(true);
    m_drag.drop();
    if (rt::MovieClip* arrow = get(oPanahSensor)) arrow->setVisible(false);
    cekTool(6);
    taskDone();
}

// The completion runs once, on the move that treats the last spot: noTool stays 6 on the
// third page, so a check of the count alone would run it again on every later move.
void GameStep4::powdering() {
    const rt::DisplayObject* hit = hitOf(cursor());
    bool last = false;
    for (int i = 1; i <= 3; ++i) {
        rt::MovieClip* spot = get(oSpotB, i);
        if (spot && spot->currentFrame() == 1 && ui::RubCounter::overlaps(hit, spot)) {
            spot->gotoAndPlay(2);
            last = ++Counterbedak == 3;
        }
    }
    if (!last) return;
    m_drag.drop();
    if (rt::MovieClip* tray = get(oBox)) tray->nextFrame();
    taskDone();
    cekTool(7);
}

void GameStep4::onScreenUp() {
    stopShower();
    if (rt::MovieClip* arrow = get(oPanahSensor)) arrow->setVisible(false);
    m_drag.drop();   // every count stays: the task goes on at the next pickup
}

// ---- the swaddle ----------------------------------------------------------------------

void GameStep4::onSwaddleDown() {
    ButtonRoutes::playClick();
    rt::MovieClip* t = get(oTool, 7);
    off(t, rt::Events::MouseDown, &GameStep4::onSwaddleDown);
    if (t) Global::setMouseEnable(t, false);   // the tray is leaving
    if (rt::MovieClip* tray = get(oBox)) tray->gotoAndPlay(9);
    if (rt::MovieClip* b = get(oBaby)) b->gotoAndPlay("bayi dibedong");
    bolBedong = true;
    // The oil's shine and the powder stay on the skin, under the swaddle cloth.
    for (const auto* part : {&oSpotMinyak, &oSpotBedak})
        if (rt::MovieClip* c = get(*part)) c->setVisible(false);
}

// ---- the dressing -----------------------------------------------------------------------

int GameStep4::outfitSet() const { return DataGame::FRAMECHILDBULUMATA == 2 ? 2 : 1; }

void GameStep4::onClickTab(int page) {
    ButtonRoutes::playClick();
    if (rt::MovieClip* box = get(oPanelBox)) box->gotoAndStop(page);
}

void GameStep4::onDressUpBayi(int item, const std::string& word) {
    ButtonRoutes::playClick();
    DataGame::setLook("FRAME" + upper(word) + std::to_string(outfitSet()), item);
    showClothes();
}

void GameStep4::showClothes() {
    const bool second = outfitSet() == 2;
    if (rt::MovieClip* c = get(oBedong)) c->gotoAndStop(second ? DataGame::FRAMEBEDONG2 : DataGame::FRAMEBEDONG1);
    if (rt::MovieClip* c = get(oTopi)) c->gotoAndStop(second ? DataGame::FRAMETOPI2 : DataGame::FRAMETOPI1);
    if (rt::MovieClip* c = get(oPita)) c->gotoAndStop(second ? DataGame::FRAMEPITA2 : DataGame::FRAMEPITA1);
}

void GameStep4::onReset() {
    ButtonRoutes::playClick();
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
    ButtonRoutes::playClick();
    const int v = DataGame::FRAMECHILDBULUMATA == 1 ? 2 : 1;
    DataGame::FRAMECHILDBULUMATA = v;
    for (const auto* head : {&oKepala, &oMata, &oMataStengah}) loopGanti(get(*head), "BULUMATA", v);

    rt::MovieClip* baby = get(oBaby);
    if (baby && baby->currentFrame() >= 128) {
        showClothes();
        return;
    }
    if (rt::MovieClip* sensor = get(oSensor)) {
        const std::string worn = sensor->currentFrameLabel();
        if (worn == kPopokGirl || worn == kPopokBoy) sensor->gotoAndStop(v == 2 ? kPopokBoy : kPopokGirl);
    }
    rt::MovieClip* tray = get(oBox);
    rt::MovieClip* icon = get(oToolDiaper);
    if (tray && icon && tray->currentFrame() == 7) {
        const bool active = icon->currentFrame() >= 3;
        icon->gotoAndStop((v == 2 ? 1 : 2) + (active ? 2 : 0));
    }
}

// ---- done, next and leaving early -----------------------------------------------------

void GameStep4::onDone() {
    ButtonRoutes::playClick();
    SoundGame::playSFX("SOUNDYOUDID", DataGame::YOUDID, DataGame::YOUDIDVOL);
    DataGame::BUKAST4 = false;
    if (ui::Popup* win = openPopup("TRANSISIYOUDID", "windowWin")) {
        ui::hover(bNextGame.in(win->clip()));
        bind(*win, bNextGame, &GameStep4::onNextGame);
    }
}

void GameStep4::onNextGame(ui::Popup&) {
    if (!beginLeaving()) return;
    ButtonRoutes::playClick();
    DataGame::STEPNOW = 4;
    if (Main* m = Main::GetInstance()) m->changeWindowFromTo("GameStep4", "Ending");
}

void GameStep4::onTaskList() {
    ButtonRoutes::playClick();
    TaskListWarning::open(*this, "GameStep4");
}

void GameStep4::onMore() {
    ButtonRoutes::playClick();
    Global::moreGames();
}

// ---- the update -----------------------------------------------------------------------

void GameStep4::Update(rt::Event&) {
    if (!bolBedong) return;
    if (++counterBedong < 7) return;
    if (rt::MovieClip* panel = get(oTabStage4)) panel->gotoAndPlay(2);
    if (rt::MovieClip* box = get(oPanelBox)) box->gotoAndStop(7);
    if (rt::MovieClip* tray = get(oBox)) tray->removeFromParent();
    bolBedong = false;
    counterBedong = 0;
    for (const auto* part : {&oReset, &oDone})
        if (rt::MovieClip* c = get(*part)) c->setVisible(true);
}

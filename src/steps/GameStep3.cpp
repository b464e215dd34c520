// The childbirth step: its names, the creation in the order of its steps, the handlers in
// the order the player meets them, then the per-frame update.
#include "steps/GameStep3.h"

#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/Stage.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "shell/TaskListWarning.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "steps/buttonmonitor.h"
#include "steps/buttonoksigenanimasi.h"
#include "steps/momstage3.h"
#include "steps/popuplahir.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("GameStep3", GameStep3);

namespace {
// The mother's labels.
const char* const kIdle = "idle st3";
const char* const kOksigen = "oksigen";
const char* const kRekamJantung = "rekam jantung";
const char* const kMauInfus = "mau infus";
const char* const kKasihKrim = "kasih krim";
const char* const kGelIlang = "gel ilang";
const char* const kHepi = "hepi";
const char* const kScapel = "scapel";
// The monitor's labels.
const char* const kUsg = "usg";
const char* const kJantung = "jantung";

const ui::Layout L("GameStep3");
const auto oTool = L.family("oTool", 1, 4);                                // 1 oxygen, 2 monitor, 3 drip, 4 cream
const auto oScapel = L.child("oScapel", ui::frames(2));                    // frame 1 closed, 2 open
const auto oTool5 = L.child("oScapel.oTool5");                             // the scalpel
const auto oPanahScapel = L.child("oPanahScapel");
const auto oCentang = L.family("oCentang", 1, 5);                          // tick of task N
const auto oFade = L.family("oFade", 1, 5);                                // glow on tool N still to use
const auto oMom = L.clip<momstage3>("oMom", ui::framesAndLabels(momstage3::FRAME_SCAPEL_END,
                                                      {kIdle, kOksigen, kRekamJantung, kMauInfus, kKasihKrim, kGelIlang,
                                                       kHepi, kScapel}));
const auto oMomInfus = L.object("oMom.oInfus");                            // the drip stand
const auto oMomHandInfus = L.object("oMom.oTangan.oInfus");                // the drip on her hand
const auto oMomUsg = L.object("oMom.oUsg");                                // the belly the scan rubs
const auto oOksigen = L.child("oOksigen", ui::frames(buttonoksigenanimasi::FRAME_OPEN));
const auto oMonitor = L.clip<buttonmonitor>("oMonitor", ui::framesAndLabels(buttonmonitor::FRAME_TRACE_END, {kUsg, kJantung}));
const auto oAnak = L.child("oMonitor.oAnak", ui::labels({"BOY1", "BOY2", "BOY3", "GIRL1", "GIRL2", "GIRL3", "TWIN1",
                                                          "TWIN2", "TWIN3"}));
const auto oOles = L.child("oOles");
const auto bMore = L.child("bMore");
const auto bTaskList = L.child("bTaskList");

// The dragged hand of the scan.
const ui::Layout H("DRAGTANGANSCRUB");
const auto oHit = H.object("oHit");

// The birth popup: oGender1, oGender2 (1 boy, 2 girl, 3 twins), oBayi (1 one baby, 2 twins).
const ui::Layout B("popuplahir");
const auto oGender1 = B.child("oGender1", ui::frames(3));
const auto oGender2 = B.child("oGender2", ui::frames(3));
const auto oBayi = B.child("oBayi", ui::frames(2));
const auto popupFrames = B.require("", ui::frames(popuplahir::FRAME_LAST));
const auto bNextAnak = B.require("bNextAnak");

const char* const kDragTangan = "oDragTangan";
const char* const kWinLahir = "winLahir";
constexpr double kSmileVolume = 0.7;
constexpr int kTasks = 5;              // four tools and the scalpel
constexpr int kPreparations = 4;       // the tools before the scalpel

}  // namespace

// ---- creation ---------------------------------------------------------------------------

GameStep3::GameStep3() : m_usg(DataGame::COUNTERALPHA) {
    AddDispatcher();
    DataGame::WINBESTIARY = false;
    DataGame::PROSESBATH = false;
    // Leaving early is offered only once the game has been finished; the question covers the room.
    TaskListWarning::arm(*this, get(bTaskList), "GameStep3", {.place = {.modal = true}});
    Global::bindMoreGames(get(bMore));
    // The scalpel's arrow and the gel on the belly wait for their moment.
    for (const auto& part : {oPanahScapel, oOles}) {
        Global::setMouseEnable(get(part), false);
        get(part)->setVisible(false);
    }
    // The drip stand and the drip on her hand come with the drip.
    get(oMomInfus)->setVisible(false);
    get(oMomHandInfus)->setVisible(false);
    // No task is ticked yet; the ticks and glows never take the pointer.
    for (int n = 1; n <= kTasks; ++n) {
        Global::setMouseEnable(get(oCentang, n), false);
        Global::setMouseEnable(get(oFade, n), false);
        get(oCentang, n)->setVisible(false);
    }
    // The scalpel glows only once it opens.
    get(oFade, kTasks)->setVisible(false);
    for (int n = 1; n <= kPreparations; ++n) bind(get(oTool, n), &GameStep3::onToolClick, {}, &GameStep3::takesTool);
    route("bNextAnak", &GameStep3::onNextAnak);
    onPointer(rt::Events::MouseMove, &GameStep3::onScreenMove);
    drawBabyLook();
}

// Eyelashes by child kind; each of skin, hair, hair colour and eye from one parent, by a
// fair coin from the seeded source, drawn anew on every visit. Twins share the look.
void GameStep3::drawBabyLook() {
    DataGame::FRAMECHILDBULUMATA = DataGame::GENDERANAK == "BOY" ? 2 : 1;
    rt::Stage* stage = rt::Stage::current();
    auto coin = [stage](int dad, int mom) { return stage && stage->random().next() < 0.5 ? dad : mom; };
    DataGame::FRAMECHILDSKIN = coin(DataGame::FRAMEDADSKIN, DataGame::FRAMEMOMSKIN);
    DataGame::FRAMECHILDHAIR = coin(DataGame::FRAMEDADHAIR, DataGame::FRAMEMOMHAIR);
    DataGame::FRAMECHILDHAIRCOLOR = coin(DataGame::FRAMEDADHAIRCOLOR, DataGame::FRAMEMOMHAIRCOLOR);
    DataGame::FRAMECHILDEYE = coin(DataGame::FRAMEDADEYE, DataGame::FRAMEMOMEYE);
}

// ---- handlers ---------------------------------------------------------------------------

// A tool is taken only while its task is not ticked and the mother idles; otherwise the
// click is ignored without a sound.
bool GameStep3::takesTool(rt::MovieClip& tool) {
    const int n = Global::getNumber(tool.name());
    if (get(oCentang, n)->visible() || get(oMom)->currentLabel() != kIdle) return false;
    // The cream's scan ends on the monitor: while the monitor traces the heart, a scan
    // finished on it would cut the trace short and tick 2 would never show, so the cream
    // waits, silently, until the monitor rests.
    return n != 4 || get(oMonitor)->resting();
}

void GameStep3::onToolClick(rt::MovieClip& tool) {
    switch (Global::getNumber(tool.name())) {
    case 1: useOksigen(tool); break;
    case 2: useMonitor(tool); break;
    case 3: useInfus(); break;
    case 4: useKrim(tool); break;
    case 5: useScapel(); break;
    default: break;
    }
}

void GameStep3::useOksigen(rt::MovieClip& tool) {
    unbind(&tool, &GameStep3::onToolClick);
    Global::setMouseEnable(&tool, false);
    tool.setVisible(false);
    get(oFade, 1)->setVisible(false);
    get(oMom)->runFrom(kOksigen);
    // It plays on its own at the display rate and rests on its last frame.
    get(oOksigen)->gotoAndPlay(buttonoksigenanimasi::FRAME_FLOW);
    bolOksigen = true;
}

// Refused, after its click, while the monitor shows the scan or the trace.
void GameStep3::useMonitor(rt::MovieClip& tool) {
    buttonmonitor* monitor = get(oMonitor);
    if (!monitor->resting()) return;
    tool.setVisible(false);
    get(oFade, 2)->setVisible(false);
    get(oMom)->runFrom(kRekamJantung);
    monitor->runFrom(kJantung);
}

void GameStep3::useInfus() {
    get(oMomInfus)->setVisible(true);
    get(oMom)->runFrom(kMauInfus);
}

void GameStep3::useKrim(rt::MovieClip& tool) {
    tool.setVisible(false);
    Global::setMouseEnable(&tool, false);
    get(oFade, 4)->setVisible(false);
    get(oMom)->runFrom(kKasihKrim);
}

void GameStep3::useScapel() {
    get(oTool5)->setVisible(false);
    get(oFade, 5)->setVisible(false);
    get(oMom)->runFrom(kScapel);
    get(oPanahScapel)->setVisible(false);
}

// The scan: every pointer move over the screen while the hand is held moves it; a move
// with its hit area over the belly counts, and every COUNTERALPHA of them the mother moves
// one frame on. No button is needed.
void GameStep3::onScreenMove(rt::Event& e) {
    if (!m_drag.holding()) return;
    // The leave-the-step question covers the room: moves over it rub nothing beneath.
    if (popup("winWarning")) return;
    m_drag.follow(e.stagePoint);
    momstage3* mom = get(oMom);
    const int before = m_usg.count();
    m_usg.rub(oHit.in(m_drag.cursor()), get(oMomUsg), mom);
    if (m_usg.count() != before) get(oOles)->setVisible(false);
    if (mom->currentFrame() == momstage3::FRAME_SCAN_END) finishScan();
}

void GameStep3::startScan() {
    get(oMom)->nextFrame();
    get(oOles)->setVisible(true);
    get(oTool, 4)->setVisible(true);
    rt::Point at = rt::Stage::current() ? rt::Stage::current()->pointer() : rt::Point{};
    m_drag.pickUp(*this, H.symbol(), at, kDragTangan, get(oMomUsg));
}

void GameStep3::finishScan() {
    m_drag.drop();
    get(oMonitor)->runFrom(kUsg);
    get(oAnak)->gotoAndStop(DataGame::GENDERANAK + std::to_string(DataGame::FRAMECHILDHAIR));
    get(oMom)->runFrom(kGelIlang);
}

// Frames 1 boy, 2 girl, 3 twins on both gender clips; one baby or the twins.
void GameStep3::fillBirthPopup(rt::MovieClip& popup) {
    const std::string& kind = DataGame::GENDERANAK;
    const int gender = kind == "BOY" ? 1 : kind == "GIRL" ? 2 : 3;
    oGender1.in(popup)->gotoAndStop(gender);
    oGender2.in(popup)->gotoAndStop(gender);
    oBayi.in(popup)->gotoAndStop(kind == "TWIN" ? 2 : 1);
}

// The birth popup's button: the popup plays its closing frames.
void GameStep3::onNextAnak() {
    if (winLahir) winLahir->runFrom(popuplahir::FRAME_CLOSING);
}

void GameStep3::removeWindowLahir() {
    if (ui::Popup* p = popup(kWinLahir)) p->close();
    winLahir = nullptr;
    selesaiStage = true;
    get(oMom)->runFrom(kHepi);
    SoundGame::playSFX("SOUNDSMILE", "smile.wav", kSmileVolume);
}

// ---- per-frame update -------------------------------------------------------------------

void GameStep3::Update(rt::Event&) {
    checkOksigen();
    checkMonitor();
    checkInfus();
    checkKrim();
    checkBirth();
    checkScapelOpens();
    checkSelesai();
}

void GameStep3::tick(int task) {
    get(oCentang, task)->setVisible(true);
    get(oFade, task)->setVisible(false);
}

void GameStep3::checkOksigen() {
    if (!bolOksigen) return;
    if (++counterOksigen < OKSIGEN_FRAMES) return;
    bolOksigen = false;
    counterOksigen = 0;
    tick(1);
}

void GameStep3::checkMonitor() {
    buttonmonitor* monitor = get(oMonitor);
    if (monitor->currentFrame() == buttonmonitor::FRAME_TRACE_END) {
        monitor->gotoAndStop(1);
        tick(2);
        get(oTool, 2)->setVisible(true);
    } else if (monitor->currentFrame() == buttonmonitor::FRAME_SCAN_DONE) {
        monitor->gotoAndStop(1);
        tick(4);
    }
}

void GameStep3::checkInfus() {
    momstage3* mom = get(oMom);
    if (mom->currentFrame() == momstage3::FRAME_DRIP_HAND) {
        get(oMomHandInfus)->setVisible(true);
    } else if (mom->currentFrame() == momstage3::FRAME_INFUS_END) {
        mom->runFrom(1);
        tick(3);
    }
}

void GameStep3::checkKrim() {
    if (get(oMom)->currentFrame() == momstage3::FRAME_CREAM_END) startScan();
}

void GameStep3::checkBirth() {
    momstage3* mom = get(oMom);
    if (mom->currentFrame() != momstage3::FRAME_SCAPEL_END || winLahir) return;
    mom->runFrom(1);
    // Beneath the child that lies directly beneath the more-games button: that child and
    // the button stay above the popup.
    rt::MovieClip* more = get(bMore);
    const int at = getChildIndex(more);
    rt::DisplayObject* below = at > 0 ? getChildAt(at - 1) : more;
    if (ui::Popup* p = openPopup(B.symbol(), kWinLahir, {.below = below})) {
        winLahir = dynamic_cast<popuplahir*>(p->clip());
        fillBirthPopup(*p->clip());
    }
    tick(5);
    get(oTool5)->setVisible(true);
}

void GameStep3::checkScapelOpens() {
    rt::MovieClip* holder = get(oScapel);
    if (holder->currentFrame() != 1) return;
    for (int n = 1; n <= kPreparations; ++n)
        if (!get(oCentang, n)->visible()) return;
    holder->gotoAndStop(2);
    bind(get(oTool5), &GameStep3::onToolClick, {}, &GameStep3::takesTool);
    get(oPanahScapel)->setVisible(true);
    get(oFade, 5)->setVisible(true);
}

void GameStep3::checkSelesai() {
    if (!selesaiStage) return;
    if (++counterSelesai != SELESAI_FRAMES) return;
    SoundGame::playSFX("SOUNDYOUDID", DataGame::YOUDID, DataGame::YOUDIDVOL);
    DataGame::cekTransisi = true;
    DataGame::STEPNOW = 4;
    DataGame::BUKAST4 = true;
    if (Main* m = Main::GetInstance()) m->changeWindowFromTo("GameStep3", "Task");
}

// The childbirth step: its names, the creation in the order of its steps, the handlers in
// the order the player meets them, then the per-frame update.
#include "steps/GameStep3.h"

#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/Stage.h"
#include "shell/ButtonRoutes.h"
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
const auto oMom = L.child("oMom", ui::framesAndLabels(momstage3::FRAME_SCAPEL_END,
                                                      {kIdle, kOksigen, kRekamJantung, kMauInfus, kKasihKrim, kGelIlang,
                                                       kHepi, kScapel}));
const auto oMomInfus = L.object("oMom.oInfus");                            // the drip stand
const auto oMomHandInfus = L.object("oMom.oTangan.oInfus");                // the drip on her hand
const auto oMomUsg = L.object("oMom.oUsg");                                // the belly the scan rubs
const auto oOksigen = L.child("oOksigen", ui::frames(buttonoksigenanimasi::FRAME_OPEN));
const auto oMonitor = L.child("oMonitor", ui::framesAndLabels(buttonmonitor::FRAME_TRACE_END, {kUsg, kJantung}));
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

// The warning before leaving early.

const char* const kDragTangan = "oDragTangan";

// "Shows X and subscribes it": a self-advancing clip runs on from X, one frame per update.
void runFrom(rt::MovieClip* clip, const std::string& label) {
    if (!clip) return;
    clip->gotoAndStop(label);
    if (auto* anim = dynamic_cast<BaseMovieClip*>(clip)) anim->AddDispatcher();
}
void runFrom(rt::MovieClip* clip, int frame) {
    if (!clip) return;
    clip->gotoAndStop(frame);
    if (auto* anim = dynamic_cast<BaseMovieClip*>(clip)) anim->AddDispatcher();
}

void show(rt::DisplayObject* o, bool visible) {
    if (o) o->setVisible(visible);
}
bool shown(const rt::DisplayObject* o) { return o && o->visible(); }

int frameOf(const rt::MovieClip* clip) { return clip ? clip->currentFrame() : 0; }

// The birth popup's button: the popup plays its closing frames.
const ButtonRoutes::Rows s_rows{
    {"bNextAnak", [](const ButtonClick&) {
         ButtonRoutes::playClick();
         GameStep3* step = GameStep3::GetInstance();
         if (step && step->winLahir) runFrom(step->winLahir, popuplahir::FRAME_CLOSING);
     }},
};

}  // namespace

// ---- creation ---------------------------------------------------------------------------

GameStep3::GameStep3() : m_usg(DataGame::COUNTERALPHA) {
    // 1.
    AddDispatcher();
    // 2.
    DataGame::WINBESTIARY = false;
    DataGame::PROSESBATH = false;
    // 3. Leaving early is offered only once the game has been finished.
    if (DataGame::isLocked()) show(get(bTaskList), false);
    else bind(bTaskList, &GameStep3::onLeaveEarly);
    // 4.
    bind(bMore, &GameStep3::onMoreGames);
    // 5.
    for (const auto& part : {oPanahScapel, oOles}) {
        Global::setMouseEnable(get(part), false);
        show(get(part), false);
    }
    // 6.
    show(get(oMomInfus), false);
    show(get(oMomHandInfus), false);
    // 7.
    for (int n = 1; n <= 5; ++n) {
        Global::setMouseEnable(get(oCentang, n), false);
        Global::setMouseEnable(get(oFade, n), false);
        show(get(oCentang, n), false);
    }
    // 8.
    show(get(oFade, 5), false);
    // 9.
    for (int n = 1; n <= 4; ++n) bind(get(oTool, n), &GameStep3::onToolClick);
    // 10.
    onPointer(rt::Events::MouseMove, &GameStep3::onScreenMove);
    // 11.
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

void GameStep3::onLeaveEarly() {
    ButtonRoutes::playClick();
    if (popup("winWarning")) return;
    TaskListWarning::open(*this, "GameStep3", {.modal = true});
}

void GameStep3::onMoreGames() {
    ButtonRoutes::playClick();
    Global::moreGames();
}

// A tool is taken only while its task is not ticked and the mother idles; otherwise the
// click is ignored without a sound.
void GameStep3::onToolClick(rt::MovieClip& tool) {
    const int n = Global::getNumber(tool.name());
    rt::MovieClip* mom = get(oMom);
    rt::MovieClip* tick = get(oCentang, n);
    if (!mom || !tick || tick->visible() || mom->currentLabel() != kIdle) return;
    // The cream's scan ends on the monitor: while the monitor traces the heart, a scan
    // finished on it would cut the trace short and tick 2 would never show, so the cream
    // waits, silently, until the monitor rests.
    auto* monitor = dynamic_cast<buttonmonitor*>(get(oMonitor));
    if (n == 4 && !(monitor && monitor->resting())) return;
    ButtonRoutes::playClick();
    switch (n) {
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
    show(get(oFade, 1), false);
    runFrom(get(oMom), kOksigen);
    // It plays on its own at the display rate and rests on its last frame.
    if (rt::MovieClip* o = get(oOksigen)) o->gotoAndPlay(buttonoksigenanimasi::FRAME_FLOW);
    bolOksigen = true;
}

// Refused, after its click, while the monitor shows the scan or the trace.
void GameStep3::useMonitor(rt::MovieClip& tool) {
    rt::MovieClip* monitor = get(oMonitor);
    if (!monitor || monitor->currentFrame() > 2) return;
    tool.setVisible(false);
    show(get(oFade, 2), false);
    runFrom(get(oMom), kRekamJantung);
    runFrom(monitor, kJantung);
}

void GameStep3::useInfus() {
    show(get(oMomInfus), true);
    runFrom(get(oMom), kMauInfus);
}

void GameStep3::useKrim(rt::MovieClip& tool) {
    tool.setVisible(false);
    Global::setMouseEnable(&tool, false);
    show(get(oFade, 4), false);
    runFrom(get(oMom), kKasihKrim);
}

void GameStep3::useScapel() {
    show(get(oTool5), false);
    show(get(oFade, 5), false);
    runFrom(get(oMom), kScapel);
    show(get(oPanahScapel), false);
}

// The scan: every pointer move over the screen while the hand is held moves it; a move
// with its hit area over the belly counts, and every COUNTERALPHA of them the mother moves
// one frame on. No button is needed.
void GameStep3::onScreenMove(rt::Event& e) {
    if (!m_drag.holding()) return;
    // The leave-the-step question covers the room: moves over it rub nothing beneath.
    if (popup("winWarning")) return;
    m_drag.follow(e.stagePoint);
    rt::MovieClip* mom = get(oMom);
    const int before = m_usg.count();
    m_usg.rub(oHit.in(m_drag.cursor()), get(oMomUsg), mom);
    if (m_usg.count() != before) show(get(oOles), false);
    if (frameOf(mom) == momstage3::FRAME_SCAN_END) finishScan();
}

void GameStep3::startScan() {
    if (rt::MovieClip* mom = get(oMom)) mom->nextFrame();
    show(get(oOles), true);
    show(get(oTool, 4), true);
    rt::Point at = rt::Stage::current() ? rt::Stage::current()->pointer() : rt::Point{};
    if (rt::MovieClip* hand = m_drag.pickUp(*this, H.symbol(), at)) hand->setName(kDragTangan);
}

void GameStep3::finishScan() {
    m_drag.drop();
    rt::MovieClip* monitor = get(oMonitor);
    runFrom(monitor, kUsg);
    if (rt::MovieClip* baby = get(oAnak))
        baby->gotoAndStop(DataGame::GENDERANAK + std::to_string(DataGame::FRAMECHILDHAIR));
    runFrom(get(oMom), kGelIlang);
}

// Frames 1 boy, 2 girl, 3 twins on both gender clips; one baby or the twins.
void GameStep3::fillBirthPopup(rt::MovieClip& popup) {
    const std::string& kind = DataGame::GENDERANAK;
    const int gender = kind == "BOY" ? 1 : kind == "GIRL" ? 2 : 3;
    if (rt::MovieClip* g = oGender1.in(popup)) g->gotoAndStop(gender);
    if (rt::MovieClip* g = oGender2.in(popup)) g->gotoAndStop(gender);
    if (rt::MovieClip* b = oBayi.in(popup)) b->gotoAndStop(kind == "TWIN" ? 2 : 1);
}

void GameStep3::removeWindowLahir() {
    if (ui::Popup* p = popup("winLahir")) p->close();
    winLahir = nullptr;
    selesaiStage = true;
    runFrom(get(oMom), kHepi);
    SoundGame::playSFX("SOUNDSMILE", "smile.wav", 0.7);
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

void GameStep3::checkOksigen() {
    if (!bolOksigen) return;
    if (++counterOksigen < OKSIGEN_FRAMES) return;
    bolOksigen = false;
    counterOksigen = 0;
    show(get(oCentang, 1), true);
    show(get(oFade, 1), false);
}

void GameStep3::checkMonitor() {
    rt::MovieClip* monitor = get(oMonitor);
    if (frameOf(monitor) == buttonmonitor::FRAME_TRACE_END) {
        monitor->gotoAndStop(1);
        show(get(oCentang, 2), true);
        show(get(oFade, 2), false);
        show(get(oTool, 2), true);
    } else if (frameOf(monitor) == buttonmonitor::FRAME_SCAN_DONE) {
        monitor->gotoAndStop(1);
        show(get(oCentang, 4), true);
        show(get(oFade, 4), false);
    }
}

void GameStep3::checkInfus() {
    rt::MovieClip* mom = get(oMom);
    if (frameOf(mom) == momstage3::FRAME_DRIP_HAND) {
        show(get(oMomHandInfus), true);
    } else if (frameOf(mom) == momstage3::FRAME_INFUS_END) {
        runFrom(mom, 1);
        show(get(oCentang, 3), true);
        show(get(oFade, 3), false);
    }
}

void GameStep3::checkKrim() {
    if (frameOf(get(oMom)) == momstage3::FRAME_CREAM_END) startScan();
}

void GameStep3::checkBirth() {
    rt::MovieClip* mom = get(oMom);
    if (frameOf(mom) != momstage3::FRAME_SCAPEL_END || winLahir) return;
    runFrom(mom, 1);
    // Beneath the child that lies directly beneath the more-games button: that child and
    // the button stay above the popup.
    rt::MovieClip* more = get(bMore);
    const int at = more ? getChildIndex(more) : -1;
    rt::DisplayObject* below = at > 0 ? getChildAt(at - 1) : more;
    if (ui::Popup* p = openPopup(B.symbol(), "winLahir", {.below = below})) {
        winLahir = p->clip();
        fillBirthPopup(*winLahir);
    }
    show(get(oCentang, 5), true);
    show(get(oFade, 5), false);
    show(get(oTool5), true);
}

void GameStep3::checkScapelOpens() {
    rt::MovieClip* holder = get(oScapel);
    if (!holder || holder->currentFrame() != 1) return;
    for (int n = 1; n <= 4; ++n)
        if (!shown(get(oCentang, n))) return;
    holder->gotoAndStop(2);
    bind(get(oTool5), &GameStep3::onToolClick);
    show(get(oPanahScapel), true);
    show(get(oFade, 5), true);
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

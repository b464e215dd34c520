// Photo screen: creation, taking a photo, saving or cancelling it, the album-full popup, the
// slide and the closing panel, in the order the player meets them; then the two button rows.
#include "album/Ending.h"

#include "album/fotobum.h"
#include "runtime/ClassRegistry.h"
#include "shell/ButtonRoutes.h"
#include "shell/Main.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("Ending", Ending);

namespace {
const ui::Layout L("Ending");
const auto oChar = L.child("oChar", ui::frames(2));           // frame 1 one baby, frame 2 twins
const auto oShoot = L.child("oShoot");
const auto bShoot = L.child("oShoot.bShoot");
const auto bCamera = L.child("bCamera", ui::frames(2));
const auto oMuncul = L.child("oMuncul");
const auto oPerfect = L.child("oPerfect");
const auto bPlayAgain = L.require("oMuncul.bPlayAgain", ui::frames(2));   // row "bPlayAgain"
// The baby's outfit on the screen: one baby, then the twins' two sets.
const auto oBedong = L.child("oChar.oBedong", ui::frames(4));
const auto oTopi = L.child("oChar.oTopi", ui::frames(4));
const auto oPita = L.child("oChar.oPita", ui::frames(4));
const auto oBedongTwin = L.family("oChar.oBedong", 1, 2, ui::frames(4));
const auto oTopiTwin = L.family("oChar.oTopi", 1, 2, ui::frames(4));
const auto oPitaTwin = L.family("oChar.oPita", 1, 2, ui::frames(4));

// The photo popup: oBox frame 2 holds the family, oChar frame 1 one baby, frame 2 twins.
const ui::Layout P("fotobum");
const auto oBox = P.child("oBox", ui::frames(2));
const auto oPhotoChar = P.child("oBox.oChar", ui::frames(2));
const auto oPhotoBaby = P.child("oBox.oChar.oBaby");
const auto oPhotoTwin = P.family("oBox.oChar.oBaby", 1, 2);
const auto bSaveCamera = P.require("bSaveCamera", ui::frames(2));
const auto bCancelCamera = P.require("bCancelCamera", ui::frames(2));

// A baby of the photo (oBaby, oBaby1, oBaby2): eyelashes and outfit.
const ui::Layout B("bayifoto");
const auto oBuluMataChild = B.child("oBuluMataChild", ui::frames(2));
const auto oBabyBedong = B.child("oBedong", ui::frames(4));
const auto oBabyTopi = B.child("oTopi", ui::frames(4));
const auto oBabyPita = B.child("oPita", ui::frames(4));

const ui::Layout D("POPUPDELETE");
const auto oAlbumFull = D.child("oAlbumFull", ui::frames(2));
const auto oCancelFull = D.child("oCancelFull", ui::frames(2));

int outfit(const char* item, int set) { return DataGame::getLook(std::string("FRAME") + item + std::to_string(set)).value_or(1); }

bool oneBaby() { return DataGame::GENDERANAK == "BOY" || DataGame::GENDERANAK == "GIRL"; }

void show(rt::DisplayObject* o, bool v) {
    if (o) o->setVisible(v);
}

// One baby of the photo: eyelash style n and outfit set n.
void dressBaby(rt::MovieClip* baby, int lashes, int set) {
    if (!baby) return;
    if (rt::MovieClip* c = oBuluMataChild.in(baby)) c->gotoAndStop(lashes);
    if (rt::MovieClip* c = oBabyBedong.in(baby)) c->gotoAndStop(outfit("BEDONG", set));
    if (rt::MovieClip* c = oBabyTopi.in(baby)) c->gotoAndStop(outfit("TOPI", set));
    if (rt::MovieClip* c = oBabyPita.in(baby)) c->gotoAndStop(outfit("PITA", set));
}
}  // namespace

// ---- creation -----------------------------------------------------------------------

Ending::Ending() {
    // 1.
    AddDispatcher();
    // 2. Set before the family's part clips bind on their first frame.
    DataGame::WINBESTIARY = false;
    DataGame::PROSESBATH = false;
    // 3.
    show(get(oMuncul), false);
    show(get(oPerfect), false);
    show(get(bCamera), false);
    // 4.
    rt::MovieClip* family = get(oChar);
    if (family) family->setX(family->x() + SLIDE);
    // 5.
    if (oneBaby()) {
        if (family) family->gotoAndStop(1);
        loadBajuBayi();
    } else {
        if (family) family->gotoAndStop(2);
        loadBajuBayiTwin();
    }
    // 6.
    bind(bCamera, &Ending::onClickKamera, ui::Look::Hover);
    // 7. Back from the album: the family in place, the closing panel, the photo waiting.
    if (DataGame::DRBESTIARY) {
        show(get(oMuncul), true);
        show(get(oPerfect), true);
        show(get(bCamera), true);
        if (rt::MovieClip* prompt = get(oShoot)) prompt->removeFromParent();
        if (family) family->setX(family->x() - SLIDE);
        DataGame::DRBESTIARY = false;
        if ((m_photo = openPopup("fotobum", "oPhoto"))) {
            if (auto* p = dynamic_cast<fotobum*>(m_photo->clip())) {
                p->gotoAndStop(fotobum::STILL);
                dressPhoto(*p);
            }
        }
    } else {
        bind(bShoot, &Ending::onClickShoot, ui::Look::Hover);
    }
}

void Ending::loadBajuBayi() {
    const int n = DataGame::FRAMECHILDBULUMATA;
    if (rt::MovieClip* c = get(oBedong)) c->gotoAndStop(outfit("BEDONG", n));
    if (rt::MovieClip* c = get(oTopi)) c->gotoAndStop(outfit("TOPI", n));
    if (rt::MovieClip* c = get(oPita)) c->gotoAndStop(outfit("PITA", n));
}

void Ending::loadBajuBayiTwin() {
    for (int n = 1; n <= 2; ++n) {
        if (rt::MovieClip* c = get(oBedongTwin, n)) c->gotoAndStop(outfit("BEDONG", n));
        if (rt::MovieClip* c = get(oTopiTwin, n)) c->gotoAndStop(outfit("TOPI", n));
        if (rt::MovieClip* c = get(oPitaTwin, n)) c->gotoAndStop(outfit("PITA", n));
    }
}

// ---- taking a photo -----------------------------------------------------------------

void Ending::onClickShoot() {
    if (rt::MovieClip* prompt = get(oShoot)) prompt->removeFromParent();
    takePhoto();
}

// A photo on show (waiting, or flying off) keeps the camera from taking another: one
// popup at a time, so the one that ends is always the one tracked.
void Ending::onClickKamera() {
    if (m_photo) return;
    takePhoto();
}

void Ending::takePhoto() {
    SoundGame::playSFX("SOUNDCAMERACLICK", "cameraclick.wav", 1.5);
    m_photo = openPopup("fotobum", "oPhoto");
    if (m_photo)
        if (auto* p = dynamic_cast<fotobum*>(m_photo->clip())) dressPhoto(*p);
}

void Ending::dressPhoto(fotobum& photo) {
    if (rt::MovieClip* box = oBox.in(photo)) box->gotoAndStop(2);
    rt::MovieClip* family = oPhotoChar.in(photo);
    if (oneBaby()) {
        if (family) family->gotoAndStop(1);
        const int n = DataGame::FRAMECHILDBULUMATA;
        dressBaby(oPhotoBaby.in(photo), n, n);
    } else {
        if (family) family->gotoAndStop(2);
        dressBaby(oPhotoTwin.in(photo, 1), 1, 1);
        dressBaby(oPhotoTwin.in(photo, 2), 2, 2);
    }
}

fotobum* Ending::photo() const { return m_photo ? dynamic_cast<fotobum*>(m_photo->clip()) : nullptr; }

// ---- saving or cancelling -----------------------------------------------------------

void Ending::onSavePhoto() {
    // 1. Whether or not the photo can be stored.
    bolKameraSave = true;
    show(get(bCamera), false);
    // 2.
    if (DataGame::SAVEPHOTO()) {
        // 3.
        closePhoto();
        return;
    }
    // 4. The album is full; one popup says so, however often save is pressed.
    if (m_popDelete) return;
    if ((m_popDelete = openPopup("POPUPDELETE", "oPopDelete"))) {
        bind(*m_popDelete, oAlbumFull, &Ending::gotoAlbum);
        bind(*m_popDelete, oCancelFull, &Ending::onCancelFull);
        ui::hover(oAlbumFull.in(m_popDelete->clip()));
        ui::hover(oCancelFull.in(m_popDelete->clip()));
    }
}

void Ending::onCancelSave() { closePhoto(); }

void Ending::closePhoto() {
    if (fotobum* p = photo()) p->playClosing();
    rt::MovieClip* panel = get(oMuncul);
    if (panel && !panel->visible()) bolAnimasi = true;
}

void Ending::removeChildPhoto() {
    if (!m_photo) return;
    m_photo->close();
    m_photo = nullptr;
}

// ---- the album-full popup -----------------------------------------------------------

void Ending::gotoAlbum(ui::Popup&) {
    if (m_leaving) return;  // the fade is on its way
    m_leaving = true;
    ButtonRoutes::playClick();
    DataGame::DRENDING = true;
    if (Main* m = Main::GetInstance()) m->changeWindowFromTo("Ending", "Bestiary");
}

void Ending::onCancelFull(ui::Popup& p) {
    ButtonRoutes::playClick();
    p.close();
    m_popDelete = nullptr;
}

// ---- the slide and the closing panel -----------------------------------------------

void Ending::Update(rt::Event&) {
    if (!bolAnimasi) return;
    rt::MovieClip* family = get(oChar);
    // 1.
    ++counterAnimasi;
    if (family) family->setX(family->x() - SLIDE_STEP);
    // 2.
    if (counterAnimasi == SLIDE_UPDATES) {
        if (family) family->setX(family->x() - SLIDE_STEP);
        bolAnimasi = false;
        counterAnimasi = 0;
        onSlideDone();
    }
}

void Ending::onSlideDone() {
    show(get(oMuncul), true);
    show(get(oPerfect), true);
    if (!bolKameraSave) show(get(bCamera), true);
    SoundGame::playSFX("PLAYMGSOUND", DataGame::LETSMG, DataGame::LETSMGVOL, MORE_GAMES_DELAY);
    SoundGame::playSFX("PERFECT", "perfect.wav", 0.5);
    RemoveDispatcher();
}

// ---- button rows --------------------------------------------------------------------

namespace {
const ButtonRoutes::Rows s_rows{
    {"bSaveCamera", [](const ButtonClick&) {
         ButtonRoutes::playClick();
         if (Ending* e = Ending::GetInstance()) e->onSavePhoto();
     }},
    {"bCancelCamera", [](const ButtonClick&) {
         ButtonRoutes::playClick();
         if (Ending* e = Ending::GetInstance()) e->onCancelSave();
     }},
};
}  // namespace

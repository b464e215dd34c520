// Photo screen: creation, taking a photo, saving or cancelling it, the album-full popup, the
// slide and the closing panel, in the order the player meets them.
#include "album/Ending.h"

#include "album/PictureKeeper.h"
#include "album/fotobum.h"
#include "runtime/ClassRegistry.h"
#include "shell/Global.h"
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
const auto bSavePicture = P.require("bSavePicture", ui::frames(2));
const auto oDevelop = P.child("oBox.oDevelop");               // the photo still developing

// The toast of a kept picture, above the photo.
constexpr rt::Point kToastAt{400, 36};

// A baby of the photo (oBaby, oBaby1, oBaby2): eyelashes and outfit.
const ui::Layout B("bayifoto");
const auto oBuluMataChild = B.child("oBuluMataChild", ui::frames(2));
const auto oBabyBedong = B.child("oBedong", ui::frames(4));
const auto oBabyTopi = B.child("oTopi", ui::frames(4));
const auto oBabyPita = B.child("oPita", ui::frames(4));

const ui::Layout D("POPUPDELETE");
const auto oAlbumFull = D.child("oAlbumFull", ui::frames(2));
const auto oCancelFull = D.child("oCancelFull", ui::frames(2));

const char* const kPhoto = "oPhoto";
constexpr double CAMERA_VOLUME = 1.5, PERFECT_VOLUME = 0.5;

int outfit(const char* item, int set) { return DataGame::getLook(std::string("FRAME") + item + std::to_string(set)).value_or(1); }

bool oneBaby() { return DataGame::GENDERANAK == "BOY" || DataGame::GENDERANAK == "GIRL"; }

// One baby of the photo: eyelash style n and outfit set n.
void dressBaby(rt::MovieClip* baby, int lashes, int set) {
    oBuluMataChild.in(baby)->gotoAndStop(lashes);
    oBabyBedong.in(baby)->gotoAndStop(outfit("BEDONG", set));
    oBabyTopi.in(baby)->gotoAndStop(outfit("TOPI", set));
    oBabyPita.in(baby)->gotoAndStop(outfit("PITA", set));
}
}  // namespace

// ---- creation -----------------------------------------------------------------------

Ending::Ending() {
    AddDispatcher();
    // Set before the family's part clips bind on their first frame.
    DataGame::WINBESTIARY = false;
    DataGame::PROSESBATH = false;
    // The closing panel and the camera wait for the first photo.
    get(oMuncul)->setVisible(false);
    get(oPerfect)->setVisible(false);
    get(bCamera)->setVisible(false);
    // The family stands right of its place, and slides back once the photo is saved.
    rt::MovieClip* family = get(oChar);
    family->setX(family->x() + SLIDE);
    // One baby or the twins, in the clothes chosen in the bath.
    if (oneBaby()) {
        family->gotoAndStop(1);
        loadBajuBayi();
    } else {
        family->gotoAndStop(2);
        loadBajuBayiTwin();
    }
    // The camera's click is its own shutter sound.
    bind(bCamera, &Ending::onClickKamera, ui::Hover | ui::Silent);
    route("bSaveCamera", &Ending::onSavePhoto);
    route("bCancelCamera", &Ending::onCancelSave);
    route("bSavePicture", &Ending::onSavePicture);
    if (DataGame::DRBESTIARY) {
        // Back from the album: the family in place, the closing panel, the photo waiting.
        get(oMuncul)->setVisible(true);
        get(oPerfect)->setVisible(true);
        get(bCamera)->setVisible(true);
        get(oShoot)->removeFromParent();
        family->setX(family->x() - SLIDE);
        DataGame::DRBESTIARY = false;
        if ((m_photo = openPopup(P.symbol(), kPhoto))) {
            if (auto* p = dynamic_cast<fotobum*>(m_photo->clip())) {
                p->gotoAndStop(fotobum::STILL);
                dressPhoto(*p);
            }
        }
    } else {
        bind(bShoot, &Ending::onClickShoot, ui::Hover | ui::Silent);
    }
}

void Ending::loadBajuBayi() {
    const int n = DataGame::FRAMECHILDBULUMATA;
    get(oBedong)->gotoAndStop(outfit("BEDONG", n));
    get(oTopi)->gotoAndStop(outfit("TOPI", n));
    get(oPita)->gotoAndStop(outfit("PITA", n));
}

void Ending::loadBajuBayiTwin() {
    for (int n = 1; n <= 2; ++n) {
        get(oBedongTwin, n)->gotoAndStop(outfit("BEDONG", n));
        get(oTopiTwin, n)->gotoAndStop(outfit("TOPI", n));
        get(oPitaTwin, n)->gotoAndStop(outfit("PITA", n));
    }
}

// ---- taking a photo -----------------------------------------------------------------

void Ending::onClickShoot() {
    get(oShoot)->removeFromParent();
    takePhoto();
}

// A photo on show (waiting, or flying off) keeps the camera from taking another: one
// popup at a time, so the one that ends is always the one tracked.
void Ending::onClickKamera() {
    if (m_photo) return;
    takePhoto();
}

void Ending::takePhoto() {
    SoundGame::playSFX("SOUNDCAMERACLICK", "cameraclick.wav", CAMERA_VOLUME);
    m_photo = openPopup(P.symbol(), kPhoto);
    if (m_photo)
        if (auto* p = dynamic_cast<fotobum*>(m_photo->clip())) dressPhoto(*p);
}

void Ending::dressPhoto(fotobum& photo) {
    oBox.in(photo)->gotoAndStop(2);
    rt::MovieClip* family = oPhotoChar.in(photo);
    if (oneBaby()) {
        family->gotoAndStop(1);
        const int n = DataGame::FRAMECHILDBULUMATA;
        dressBaby(oPhotoBaby.in(photo), n, n);
    } else {
        family->gotoAndStop(2);
        dressBaby(oPhotoTwin.in(photo, 1), 1, 1);
        dressBaby(oPhotoTwin.in(photo, 2), 2, 2);
    }
}

fotobum* Ending::photo() const { return m_photo ? dynamic_cast<fotobum*>(m_photo->clip()) : nullptr; }

// ---- saving or cancelling -----------------------------------------------------------

void Ending::onSavePhoto() {
    // The camera goes whether or not the photo can be stored.
    bolKameraSave = true;
    get(bCamera)->setVisible(false);
    // A browser may clear a site's storage under pressure: the album is worth keeping.
    Global::keepSavedData();
    if (DataGame::SAVEPHOTO()) {
        closePhoto();
        return;
    }
    // The album is full; one popup says so, however often save is pressed.
    if (m_popDelete) return;
    if ((m_popDelete = openPopup(D.symbol(), "oPopDelete"))) {
        bind(*m_popDelete, oAlbumFull, &Ending::gotoAlbum, ui::Hover | ui::Once);
        bind(*m_popDelete, oCancelFull, &Ending::onCancelFull, ui::Hover);
    }
}

void Ending::onCancelSave() { closePhoto(); }

// The still photo as a picture outside the game, developed, whether or not it goes into the album.
void Ending::onSavePicture() {
    fotobum* p = photo();
    if (!p || p->currentFrame() != fotobum::STILL) return;
    PictureKeeper::keep(*this, *oBox.in(*p), {oDevelop.in(*p)}, kToastAt);
}

void Ending::closePhoto() {
    if (fotobum* p = photo()) p->playClosing();
    if (!get(oMuncul)->visible()) bolAnimasi = true;
}

void Ending::removeChildPhoto() {
    if (!m_photo) return;
    m_photo->close();
    m_photo = nullptr;
}

// ---- the album-full popup -----------------------------------------------------------

void Ending::gotoAlbum() {
    DataGame::DRENDING = true;
    if (Main* m = Main::GetInstance()) m->changeWindowFromTo("Ending", "Bestiary");
}

void Ending::onCancelFull(ui::Popup& p) {
    p.close();
    m_popDelete = nullptr;
}

// ---- the slide and the closing panel -----------------------------------------------

void Ending::Update(rt::Event&) {
    if (!bolAnimasi) return;
    rt::MovieClip* family = get(oChar);
    ++counterAnimasi;
    family->setX(family->x() - SLIDE_STEP);
    if (counterAnimasi == SLIDE_UPDATES) {
        family->setX(family->x() - SLIDE_STEP);
        bolAnimasi = false;
        counterAnimasi = 0;
        onSlideDone();
    }
}

void Ending::onSlideDone() {
    get(oMuncul)->setVisible(true);
    get(oPerfect)->setVisible(true);
    if (!bolKameraSave) get(bCamera)->setVisible(true);
    SoundGame::playSFX("PLAYMGSOUND", DataGame::LETSMG, DataGame::LETSMGVOL, MORE_GAMES_DELAY);
    SoundGame::playSFX("PERFECT", "perfect.wav", PERFECT_VOLUME);
    RemoveDispatcher();
}

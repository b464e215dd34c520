// Photo album: creation, filling a double page from the save record, selecting and deleting
// a photo, turning the pages and quitting, in the order the player meets them.
#include "album/Bestiary.h"

#include "album/PictureKeeper.h"
#include "album/halamanbuku.h"
#include "runtime/ClassRegistry.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "state/DataGame.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("Bestiary", Bestiary);

namespace {
const ui::Layout L("Bestiary");
const auto oPage1 = L.clip<halamanbuku>("oPage1", ui::frames(halamanbuku::LAST));   // left page: photos 1, 2
const auto oPage2 = L.clip<halamanbuku>("oPage2", ui::frames(halamanbuku::LAST));   // right page: photos 3, 4
const auto oPhotoLeft = L.family("oPage1.oPhoto", 1, 2, ui::frames(2));
const auto oPhotoRight = L.family("oPage2.oPhoto", 3, 4, ui::frames(2));
const auto bPagePrev = L.child("oPage1.bPagePrev", ui::frames(2));
const auto bPageNext = L.child("oPage2.bPageNext", ui::frames(2));
const auto bQuitBest = L.child("bQuitBest", ui::frames(2));
const auto bMore = L.child("bMore");
const auto bUndoDelete = L.child("bUndoDelete");

// A photo holder: frame 1 empty, frame 2 a photo; oChar frame 1 one baby, frame 2 twins.
const ui::Layout H("AlbumHolder");
const auto oBorder = H.object("oBorder");
const auto bDeletePhoto = H.child("bDeletePhoto", ui::frames(2));
const auto bSavePicture = H.child("bSavePicture", ui::frames(2));
const auto oChar = H.child("oChar", ui::frames(2));
const auto oBaby = H.child("oChar.oBaby");
const auto oBabyTwin = H.family("oChar.oBaby", 1, 2);
const auto oSkinDad4 = H.child("oChar.oSkinDad4", ui::frames(4));

// The parents in the family picture, with the record item each shows.
const ui::Layout F("keluargafoto");
struct PartLook {
    ui::Part<rt::MovieClip> clip;
    const char* item;
};
const PartLook kDad[] = {
    {F.child("oBajuDad", ui::frames(3)), "cloth"},
    {F.child("oAlisDad", ui::frames(9)), "haircolor"},
    {F.child("oSkinDad1", ui::frames(4)), "skin"},
    {F.child("oSkinDad2", ui::frames(4)), "skin"},
    {F.child("oSkinDad3", ui::frames(4)), "skin"},
    {F.child("oMataDad.oMata1", ui::frames(8)), "eye"},
    {F.child("oMataDad.oMata2", ui::frames(8)), "eye"},
};
const PartLook kMom[] = {
    {F.child("oBajuMom1", ui::frames(3)), "cloth"},
    {F.child("oBajuMom2", ui::frames(3)), "cloth"},
    {F.child("oBajuMom3", ui::frames(3)), "cloth"},
    {F.child("oAlisMom", ui::frames(9)), "haircolor"},
    {F.child("oSkinMom1", ui::frames(4)), "skin"},
    {F.child("oSkinMom2", ui::frames(4)), "skin"},
    {F.child("oSkinMom3", ui::frames(4)), "skin"},
    {F.child("oSkinMom4", ui::frames(4)), "skin"},
    {F.child("oSkinMom5", ui::frames(4)), "skin"},
    {F.child("oSkinMom6", ui::frames(4)), "skin"},
    {F.child("oMataMom.oMata1", ui::frames(8)), "eye"},
    {F.child("oMataMom.oMata2", ui::frames(8)), "eye"},
};
// Hair: the style clip first, then the colour clip that exists on the style's frame.
const auto oRambutDad = F.child("oRambutDad", ui::frames(3));
const auto oRambutMom = F.family("oRambutMom", 1, 2, ui::frames(3));
const ui::Layout HairDad("rambut");
const auto oRambutDadColour = HairDad.family("oRambut", 1, 3, ui::frames(9));
const ui::Layout HairMomFront("rambutatas");
const auto oRambutMomFront = HairMomFront.family("oRambut", 1, 3, ui::frames(9));
const ui::Layout HairMomBack("rambutbelakangmama");
const auto oRambutMomBack = HairMomBack.family("oRambut", 1, 2, ui::frames(9));

// A baby of the family picture.
const ui::Layout B("bayifoto");
const PartLook kBaby[] = {
    {B.child("oSkinChild1", ui::frames(4)), "skin"},
    {B.child("oSkinChild2", ui::frames(4)), "skin"},
    {B.child("oSkinChild3", ui::frames(4)), "skin"},
    {B.child("oMataChild1", ui::frames(8)), "eye"},
    {B.child("oMataChild2", ui::frames(8)), "eye"},
    {B.child("oBuluMataChild", ui::frames(2)), "bulumata"},
    {B.child("oAlisChild", ui::frames(9)), "haircolor"},
    {B.child("oBedong", ui::frames(4)), "bedong"},
    {B.child("oTopi", ui::frames(4)), "topi"},
    {B.child("oPita", ui::frames(4)), "pita"},
};
const auto oRambutChild = B.child("oRambutChild", ui::frames(3));
const ui::Layout HairBaby("rambutbayi");
const auto oRambutChildColour = HairBaby.family("oRambut", 1, 3, ui::frames(9));

const char* const kDadList = "arrDressDad";
const char* const kMomList = "arrDressMom";
const char* const kChild1List = "arrDressChild1";
const char* const kChild2List = "arrDressChild2";

enum Kind { GirlKind = 1, BoyKind = 2, TwinKind = 3 };

constexpr int HOLDER_EMPTY = 1, HOLDER_PHOTO = 2;
constexpr int ONE_BABY = 1, TWINS = 2;   // the frames of a photo's family
constexpr int UNDO_TICKS = 150;          // five seconds to take a deletion back

void showBorder(rt::MovieClip* holder, bool shown) { oBorder.in(holder)->setAlpha(shown ? 1 : 0); }

// The selected photo's buttons: delete, and keep as a picture.
void showDelete(rt::MovieClip* holder, bool shown) {
    bDeletePhoto.in(holder)->setVisible(shown);
    bSavePicture.in(holder)->setVisible(shown);
}

// The toast of a kept picture, beneath the book; while the undo button shows there, just
// above it, so that neither hides the other.
constexpr rt::Point kToastAt{400, 560};
constexpr double kToastOverUndoY = 494;

// A style clip and the colour clip inside it, in that order.
template <class F>
void setHair(rt::MovieClip* style, const F& colours, int hair, int colour) {
    style->gotoAndStop(hair);
    colours.in(*style, hair)->gotoAndStop(colour);
}
}  // namespace

// ---- creation -----------------------------------------------------------------------

Bestiary::Bestiary() {
    AddDispatcher();
    // Before the part clips of the pictures meet their first frame: they stand back.
    DataGame::WINBESTIARY = true;
    Global::bindMoreGames(get(bMore));
    // The first double page is filled on the first update.
    bolLoad = true;
    // Once: a second press before the fade swaps would take the other branch.
    bind(bQuitBest, &Bestiary::onClickQuit, ui::Hover | ui::Once);
    route("bPagePrev", &Bestiary::turnPrev, {}, &Bestiary::hasPrevPage);
    route("bPageNext", &Bestiary::turnNext, {}, &Bestiary::hasNextPage);
    route("bDeletePhoto", &Bestiary::onClickDelete, {}, &Bestiary::hasSelection);
    route("bSavePicture", &Bestiary::onSavePicture, {}, &Bestiary::hasSelection);
    bind(bUndoDelete, &Bestiary::onClickUndo, {}, &Bestiary::canUndo);
}

rt::MovieClip* Bestiary::holder(int position) const {
    return position <= 2 ? get(oPhotoLeft, position) : get(oPhotoRight, position);
}

void Bestiary::Update(rt::Event&) {
    if (undoTicks > 0 && --undoTicks == 0) endUndo();
    if (!bolLoad) return;
    if (++counterLoad >= 1) {
        loadPage(pageNow);
        bolLoad = false;
        counterLoad = 0;
    }
}

// ---- filling a double page ----------------------------------------------------------

void Bestiary::loadPage(int page) {
    const bool shown = page >= 1 && page <= PAGES;
    // The holders stand back from the page before.
    for (int p = 1; p <= PER_PAGE; ++p) {
        rt::MovieClip* h = holder(p);
        showBorder(h, false);
        unbind(h, &Bestiary::onClickPhoto);
    }
    // Each stored photo in its holder, with its own looks; a free slot stays empty.
    for (int p = 1; shown && p <= PER_PAGE; ++p) {
        rt::MovieClip* h = holder(p);
        const int slot = (page - 1) * PER_PAGE + p;
        if (DataGame::isSlotFree(slot)) {
            h->gotoAndStop(HOLDER_EMPTY);
            continue;
        }
        h->gotoAndStop(HOLDER_PHOTO);
        bind(h, &Bestiary::onClickPhoto);
        // The delete button answers with two clicks, its row's and its own; its own also keeps
        // the press from selecting the holder beneath it.
        bind(bDeletePhoto.in(h), &Bestiary::onDeleteButton);
        bind(bSavePicture.in(h), &Bestiary::onPictureButton, ui::Silent);
        const std::string kind = DataGame::slotKind(slot);
        if (kind == "BOY") loadParentChild(*h, BoyKind, slot);
        else if (kind == "GIRL") loadParentChild(*h, GirlKind, slot);
        else if (kind == "TWIN") loadParentChild(*h, TwinKind, slot);
    }
    // The first page has no previous page, the last no next one.
    rt::MovieClip* prev = get(bPagePrev);
    rt::MovieClip* next = get(bPageNext);
    if (pageNow == 1) {
        prev->setVisible(false);
    } else if (pageNow == PAGES) {
        next->setVisible(false);
    } else {
        prev->setVisible(true);
        next->setVisible(true);
    }
}

void Bestiary::loadParentChild(rt::MovieClip& h, int kind, int slot) {
    rt::MovieClip* family = oChar.in(h);
    // The babies: the twins with the father's skin beside them, or one baby.
    if (kind == TwinKind) {
        family->gotoAndStop(TWINS);
        oSkinDad4.in(h)->gotoAndStop(DataGame::slotLook(kDadList, slot, "skin"));
        loadPhotoBayi(oBabyTwin.in(h, 1), kChild1List, slot);
        loadPhotoBayi(oBabyTwin.in(h, 2), kChild2List, slot);
    } else {
        family->gotoAndStop(ONE_BABY);
        loadPhotoBayi(oBaby.in(h), kind == GirlKind ? kChild1List : kChild2List, slot);
    }
    // The parents, each part from the photo's record.
    for (const PartLook& l : kDad) l.clip.in(family)->gotoAndStop(DataGame::slotLook(kDadList, slot, l.item));
    setHair(oRambutDad.in(family), oRambutDadColour, DataGame::slotLook(kDadList, slot, "hair"),
            DataGame::slotLook(kDadList, slot, "haircolor"));
    for (const PartLook& l : kMom) l.clip.in(family)->gotoAndStop(DataGame::slotLook(kMomList, slot, l.item));
    const int momHair = DataGame::slotLook(kMomList, slot, "hair");
    const int momColour = DataGame::slotLook(kMomList, slot, "haircolor");
    setHair(oRambutMom.in(family, 1), oRambutMomFront, momHair, momColour);
    setHair(oRambutMom.in(family, 2), oRambutMomBack, momHair, momColour);
}

void Bestiary::loadPhotoBayi(rt::MovieClip* baby, const char* record, int slot) {
    for (const PartLook& l : kBaby) l.clip.in(baby)->gotoAndStop(DataGame::slotLook(record, slot, l.item));
    setHair(oRambutChild.in(baby), oRambutChildColour, DataGame::slotLook(record, slot, "hair"),
            DataGame::slotLook(record, slot, "haircolor"));
}

// ---- selecting and deleting ---------------------------------------------------------

// One photo selected at a time: its border and its delete button.
void Bestiary::onClickPhoto(rt::MovieClip& clicked) {
    for (int p = 1; p <= PER_PAGE; ++p) {
        showBorder(holder(p), false);
        showDelete(holder(p), false);
    }
    showBorder(&clicked, true);
    showDelete(&clicked, true);
    photoSelected = Global::getNumber(clicked.name());
}

bool Bestiary::hasSelection() const { return photoSelected >= 1 && photoSelected <= PER_PAGE; }

void Bestiary::onDeleteButton(rt::Event& e) { e.stopPropagation(); }
void Bestiary::onPictureButton(rt::Event& e) { e.stopPropagation(); }

// The holder empties at once and the record frees the slot at once, so a deleted photo is
// gone even if the game ends now; what the slot held is kept for the undo button's seconds.
void Bestiary::onClickDelete() {
    rt::MovieClip* h = holder(photoSelected);
    unbind(h, &Bestiary::onClickPhoto);
    showBorder(h, false);
    showDelete(h, false);
    h->gotoAndStop(HOLDER_EMPTY);
    const int slot = photoSelected + (pageNow - 1) * PER_PAGE;
    m_deleted = DataGame::photoAt(slot);
    m_deletedSlot = slot;
    DataGame::DELETEPHOTO(slot);
    undoTicks = UNDO_TICKS;
    get(bUndoDelete)->setVisible(true);
    keepToastOffUndo();
}

// Taken while the book is at rest, so the photo comes back into a holder that is there.
bool Bestiary::canUndo() const { return undoTicks > 0 && m_deletedSlot > 0 && !aPageTurns(); }

// The photo goes back into its own slot, written at once, and shows again if its page is open.
void Bestiary::onClickUndo() {
    DataGame::putPhoto(m_deletedSlot, m_deleted);
    endUndo();
    clearSelection();
    loadPage(pageNow);
}

void Bestiary::endUndo() {
    undoTicks = 0;
    m_deletedSlot = 0;
    m_deleted = nullptr;
    get(bUndoDelete)->setVisible(false);
}

// The selected photo, as a picture outside the game, without its border and buttons.
void Bestiary::onSavePicture() {
    rt::MovieClip* h = holder(photoSelected);
    if (h->currentFrame() != HOLDER_PHOTO) return;
    PictureKeeper::keep(*this, *h, {oBorder.in(h), bDeletePhoto.in(h), bSavePicture.in(h)}, kToastAt);
    keepToastOffUndo();
}

void Bestiary::keepToastOffUndo() {
    ui::Popup* toast = popup(PictureKeeper::TOAST);
    if (toast && toast->clip() && get(bUndoDelete)->visible()) toast->clip()->setY(kToastOverUndoY);
}

// ---- turning the pages --------------------------------------------------------------

bool Bestiary::hasPrevPage() const { return pageNow > 1 && !aPageTurns(); }
bool Bestiary::hasNextPage() const { return pageNow < PAGES && !aPageTurns(); }

// The other page's button shows while a page turns; the book takes it once at rest and
// filled, since a turn begun before would snap the turning page back, or be filled as it
// starts, and a turning page holds no photos.
bool Bestiary::aPageTurns() const {
    if (bolLoad) return true;
    for (const auto* page : {&oPage1, &oPage2})
        if (get(*page)->currentFrame() != halamanbuku::REST) return true;
    return false;
}

void Bestiary::turnPrev() {
    turn(get(oPage2), get(oPage1));
    --pageNow;
}

void Bestiary::turnNext() {
    turn(get(oPage1), get(oPage2));
    ++pageNow;
}

// The turning page is drawn above the other and beneath the quit button. A selection belongs
// to the double page it was made on: it ends with the turn, and the holders take no clicks
// until the new page is filled.
void Bestiary::turn(halamanbuku* resting, halamanbuku* turning) {
    clearSelection();
    resting->gotoAndStop(halamanbuku::REST);
    const int quit = getChildIndex(get(bQuitBest));
    if (quit >= 0 && getChildIndex(turning) >= 0) setChildIndex(turning, getChildIndex(turning) < quit ? quit - 1 : quit);
    turning->turn();
}

void Bestiary::clearSelection() {
    photoSelected = 0;
    for (int p = 1; p <= PER_PAGE; ++p) {
        rt::MovieClip* h = holder(p);
        showBorder(h, false);
        showDelete(h, false);
        unbind(h, &Bestiary::onClickPhoto);
    }
}

void Bestiary::nextFramePage(halamanbuku& page) {
    page.gotoAndStop(halamanbuku::REST);
    bolLoad = true;
}

// ---- leaving ------------------------------------------------------------------------

// Back to the task list, or to the photo screen the album was opened from.
void Bestiary::onClickQuit() {
    Main* m = Main::GetInstance();
    if (!DataGame::DRENDING) {
        if (m) m->changeWindowFromTo("Bestiary", "Task");
        return;
    }
    DataGame::DRENDING = false;
    DataGame::DRBESTIARY = true;
    if (m) m->changeWindowFromTo("Bestiary", "Ending");
    DataGame::WINBESTIARY = false;
}

// The photo screen: the new family in its chosen looks, the first photo and the further ones
// taken with the camera, the photo popup with save and cancel, the album-full popup that
// leads to the album, the family's slide back into place and the closing panel with
// play-again. Timed work counts "update" broadcasts.
#pragma once
#include "ui/Popup.h"
#include "ui/Screen.h"

class fotobum;

class Ending : public ui::Screen<Ending> {
public:
    static constexpr double SLIDE = 150;          // how far right of its place the family starts
    static constexpr double SLIDE_STEP = 15;      // per update; the last update takes one more step
    static constexpr int SLIDE_UPDATES = 9;       // updates the slide back takes
    static constexpr int MORE_GAMES_DELAY = 17;   // frames from the praise to "letsmoregames.wav"

    Ending();
    void Update(rt::Event& e) override;

    void onSavePhoto();                           // the bSaveCamera row
    void onCancelSave();                          // the bCancelCamera row
    void onSavePicture();                         // the bSavePicture row: the still photo as a picture
    void removeChildPhoto();                      // the photo popup, at the end of its closing

    fotobum* photo() const;                       // the tracked photo popup, or nullptr
    bool albumFullShown() const { return m_popDelete != nullptr; }
    bool sliding() const { return bolAnimasi; }

private:
    void loadBajuBayi();
    void loadBajuBayiTwin();
    void onClickShoot();
    void onClickKamera();
    void takePhoto();
    void dressPhoto(fotobum& photo);
    void closePhoto();
    void gotoAlbum();
    void onCancelFull(ui::Popup& p);
    void onSlideDone();

    ui::Popup* m_photo = nullptr;                 // oPhoto
    ui::Popup* m_popDelete = nullptr;             // oPopDelete
    bool bolKameraSave = false;
    bool bolAnimasi = false;
    int counterAnimasi = 0;
};

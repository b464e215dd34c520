// The childbirth step: the mother in hospital. The baby's look is drawn from the parents';
// four preparation tools (oxygen, heart monitor, drip, cream and the scan rubbed with a
// dragged hand) tick off one at a time while she idles, then the scalpel opens; the birth
// popup shows the baby or the twins, and twenty updates after it closes the step records
// step 4 as open and leaves through the held transition.
#pragma once
#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "steps/popuplahir.h"
#include "ui/DragCursor.h"
#include "ui/RubCounter.h"
#include "ui/Screen.h"

class GameStep3 : public ui::Screen<GameStep3> {
public:
    GameStep3();
    void Update(rt::Event& e) override;          // the per-frame step
    void removeWindowLahir();                    // called by the birth popup on its last frame

    popuplahir* winLahir = nullptr;              // the birth popup while it is open

    bool bolOksigen = false;                     // oxygen running
    int counterOksigen = 0;                      // updates since the oxygen tool was used
    int counterUsg() const { return m_usg.count(); }   // pointer moves of the hand over the belly
    bool selesaiStage = false;                   // the birth popup has closed
    int counterSelesai = 0;                      // updates since selesaiStage

    static constexpr int OKSIGEN_FRAMES = 37;    // updates from the oxygen tool to its tick
    static constexpr int SELESAI_FRAMES = 20;    // updates from the popup's close to the task list

private:
    void drawBabyLook();
    // Handlers, in the order the player meets them.
    bool takesTool(rt::MovieClip& tool);
    void onToolClick(rt::MovieClip& tool);
    void useOksigen(rt::MovieClip& tool);
    void useMonitor(rt::MovieClip& tool);
    void useInfus();
    void useKrim(rt::MovieClip& tool);
    void useScapel();
    void onScreenMove(rt::Event& e);
    void onNextAnak();
    // Per-frame checks of Update, in its order.
    void tick(int task);                         // its tick on, its glow off
    void checkOksigen();
    void checkMonitor();
    void checkInfus();
    void checkKrim();
    void checkBirth();
    void checkScapelOpens();
    void checkSelesai();

    void startScan();
    void finishScan();
    void fillBirthPopup(rt::MovieClip& popup);

    ui::DragCursor m_drag;                       // oDragTangan, the hand of the scan
    ui::RubCounter m_usg;                        // counterUsg, one step every COUNTERALPHA moves
};

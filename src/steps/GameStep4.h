// The fourth step: the newborn is bathed and cared for with tools dragged from a tray in a
// fixed order (shower, soap, shower to rinse, towel, oil, diaper, powder, swaddle cloth),
// then dressed in a swaddle cloth, ribbon and hat; twins one at a time with a switch. The
// win popup's next button leads to the family photo. The tool in the hand, the counting of
// rubs and the popups are the ui toolkit's; this file holds the step's own rules.
#pragma once
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "ui/DragCursor.h"
#include "ui/RubCounter.h"
#include "shell/ButtonRoutes.h"
#include "ui/Screen.h"

class GameStep4 : public ui::Screen<GameStep4> {
public:
    GameStep4();

    void onClickTab(int page);                              // row oTabb: the dressing panel's page
    void onDressUpBayi(int item, const std::string& word);  // the piece of rows oBedong, oPita, oTopi ("Bedong", ...)
    void cekTool(int task);                                 // activates tool 1-6, or the swaddle cloth (7)
    // Writes "FRAMECHILD" + item and re-binds the part clips of that item directly in container.
    void loopGanti(rt::MovieClip* container, const std::string& item, int value);
    void Update(rt::Event& e) override;                     // the swaddling's seven updates

    // The step's counts, as the tests read them.
    int noTool = 0;                          // the active tool 1-6 (stays 6 while the swaddle cloth is active)
    bool sabunDone = false;                  // the soap is done: the shower now rinses
    ui::RubCounter counterAir;               // shower moves over the water while wetting
    ui::RubCounter counterSabun;             // soap moves over the water
    std::vector<ui::RubCounter> counterBusa;  // shower moves over foam spot i (1-13); entry 0 unused
    int jumlahBusa = 0;                      // foam spots rinsed away
    ui::RubCounter counterLap;               // towel moves over the water
    int counterminyak = 0;                   // oil spots done
    int Counterbedak = 0;                    // powder spots done
    bool bolBedong = false;                  // the swaddling runs
    int counterBedong = 0;                   // updates since the swaddling began

    rt::MovieClip* cursor() const { return m_drag.cursor(); }   // the tool in the hand, or nullptr

private:
    // In the order the player meets them.
    bool handEmpty() const;
    const rt::DisplayObject* rubPlace() const;
    void onToolDown(rt::Event& e);
    void onScreenMove(rt::Event& e);
    void wetting();
    void soaping();
    void rinsing();
    void drying();
    bool treatSpots(const ui::Family<rt::MovieClip>& spots, int& treated);
    void oiling();
    void diapering();
    void powdering();
    void onScreenUp();
    void onSwaddleDown();
    void showClothes();
    void onReset();
    void onGantiBayi();
    void onDressUpItem(const ButtonClick& c);
    void onDone();

    void taskDone();                         // the true sound and the baby's laugh
    void stopShower();
    int outfitSet() const;                   // 1 or 2: the outfit set of the baby on show
    int diaperIdleFrame() const;             // the diaper icon by the baby on show
    int diaperActiveFrame() const;

    ui::DragCursor m_drag;
};

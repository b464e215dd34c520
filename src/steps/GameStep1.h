// Step 1, the parents' dress-up: the player picks whom to dress, opens that parent's tabs
// (skin, hair style and colour, clothes, eyes) and chooses items; every choice goes into the
// parent's look field and shows at once on the couple. Extra colours and eyes stay locked
// until the game has been finished once. Done opens the win popup, whose next button
// records progress and returns to the task list.
#pragma once
#include <string>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "ui/BitmapButton.h"
#include "ui/Popup.h"
#include "ui/Screen.h"

class GameStep1 : public ui::Screen<GameStep1> {
public:
    GameStep1();
    void Update(rt::Event& e) override;

    // The rows of the tab and item keys.
    void onClickTab(int n);
    void gantiDressUp(int n, const std::string& item);

    const std::string& statOrang() const { return m_statOrang; }   // "MOM" or "DAD": the parent being dressed
    int openTab() const;                                            // the frame of the tab box

private:
    void onClickMom();
    void onClickDad();
    void chooseParent(const std::string& person);
    void loopGanti(rt::MovieClip* container, const std::string& item);
    void loopGantiReset(rt::MovieClip* container, const std::string& item, const std::string& person);
    void resetDressUp(const std::string& person, int n, const std::string& item);
    void resetSelectedItem(int tab);
    void markChoices(int tab);
    static void setHoverSelected(BitmapButton* button, int frame, bool mark);
    void cekTabUnlock();
    void onPopUpUnclock();
    void onCloseUnclock(ui::Popup& p);
    void onClickItem(const ui::RoutedClick& c);
    void onReset();
    void onDone();

    BitmapButton* itemButton(int tab, const std::string& item, int n) const;

    std::string m_statOrang = "MOM";
};

// The popup that ends steps 1, 2 and 4: "SOUNDYOUDID" and "TRANSISIYOUDID" over the step,
// whose next button (`bNextGame`, with the click sound and the hover look) records the step
// reached and fades to the next window, once: the popup stays while the fade covers it.
#pragma once
#include <string>

#include "ui/Popup.h"
#include "ui/ScreenBase.h"

class YouDidPopup {
public:
    YouDidPopup() = delete;
    // Null when the library lacks the popup (said); the sound plays all the same.
    static ui::Popup* open(ui::ScreenBase& step, const std::string& instanceName, const std::string& stepWindow,
                           const std::string& nextWindow, int stepNow);
};

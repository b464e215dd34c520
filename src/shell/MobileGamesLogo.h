// The mobile-games logo: from its frame 1 on, a press on it opens the mobile-games page; the
// first time its frame 1 is shown it asks the logo-hiding rule (Global::siteLock) and, when
// the game was loaded from a portal domain, stops and hides itself for good.
// Library symbol "MobileGamesLogo".
#pragma once
#include "runtime/MovieClip.h"

class MobileGamesLogo : public rt::MovieClip {
public:
    MobileGamesLogo();
    bool hiddenForGood() const { return m_hidden; }
private:
    bool m_asked = false;   // the rule is asked once per instance
    bool m_hidden = false;
};

// The maker's logo: from its frame 1 on, a press on it opens the maker's portal with the
// "logos" campaign tail. Library symbol "MakerLogo".
#pragma once
#include "runtime/MovieClip.h"

class MakerLogo : public rt::MovieClip {
public:
    MakerLogo();
private:
};

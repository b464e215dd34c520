// An advert box: from its frame 1 on, a click on its button bOther1 or bOther2 opens the
// first or the second cross-promotion page. Library symbols "AdvertBoxLeft", "AdvertBoxRight".
#pragma once
#include "runtime/MovieClip.h"

class AdvertBox : public rt::MovieClip {
public:
    AdvertBox();
private:
};

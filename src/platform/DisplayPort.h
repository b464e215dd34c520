// Port to the screen: present a composed stage frame and set the pointer's cursor.
#pragma once
#include <vector>

#include "values/Geometry.h"
#include "values/Image.h"

namespace rt {

enum class Cursor { Arrow, Hand };

class DisplayPort {
public:
    virtual ~DisplayPort() = default;
    // frame is the whole stage; dirty lists the stage rectangles that changed since the last call.
    virtual void present(const Image& frame, const std::vector<Rect>& dirty) = 0;
    virtual void setCursor(Cursor cursor) = 0;
};

}  // namespace rt

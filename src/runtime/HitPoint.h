// Where an object takes the pointer: the stage point a player would press to hit it, as the
// runner's `click PATH` and the keyboard's focus do. Knows nothing of bindings or screens.
#pragma once
#include <optional>

#include "values/Geometry.h"

namespace rt {

class DisplayObject;
class Stage;

// A stage point where a press reaches the object (a clip, or through the clip that holds a
// drawing), nearest the middle of its bounds; nullopt when it is hidden, covered, outside the
// stage or takes no pointer. The middle is tried first, then a grid over the bounds.
std::optional<Point> hitPoint(const Stage& stage, const DisplayObject& object);

// Whether a press at the point reaches the object (the object or a descendant is hit there).
bool hitsAt(const Stage& stage, const DisplayObject& object, Point at);

}  // namespace rt

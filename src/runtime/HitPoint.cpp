// The point where an object takes the pointer.
#include "runtime/HitPoint.h"

#include <algorithm>

#include "runtime/DisplayObject.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"

namespace rt {

bool hitsAt(const Stage& stage, const DisplayObject& object, Point p) {
    // A drawing or a text takes the pointer through the clip that holds it: its own pixels
    // must be under the point, and the clip that takes the pointer there must be that holder.
    const bool drawn = object.kind() != DisplayKind::Clip;
    const DisplayObject* taker = drawn ? object.parent() : &object;
    if (drawn && !object.hitsOwnDrawingAt(p)) return false;  // as the pointer's dispatch asks
    for (const DisplayObject* t = stage.hitTarget(p); t; t = t->parent())
        if (t == taker) return true;
    return false;
}

std::optional<Point> hitPoint(const Stage& stage, const DisplayObject& object) {
    Rect b = object.stageBounds().intersected({0, 0, double(Stage::Width), double(Stage::Height)});
    if (b.isEmpty()) return std::nullopt;
    Point centre{b.x + b.width / 2, b.y + b.height / 2};
    if (hitsAt(stage, object, centre)) return centre;
    std::optional<Point> best;
    double bestDistance = 0;
    double step = std::max(1.0, std::min(b.width, b.height) / 24);
    for (double y = b.y + step / 2; y < b.bottom(); y += step)
        for (double x = b.x + step / 2; x < b.right(); x += step) {
            Point p{x, y};
            double d = (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y);
            if ((!best || d < bestDistance) && hitsAt(stage, object, p)) {
                best = p;
                bestDistance = d;
            }
        }
    return best;
}

}  // namespace rt

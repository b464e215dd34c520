// Grown hit areas of small targets.
#include "ui/TargetSizes.h"

#include <algorithm>

#include "ui/Binding.h"

namespace ui {

namespace {

constexpr rt::Rect kStage{0, 0, double(rt::Stage::Width), double(rt::Stage::Height)};

// Areas grown before are let go first, so that what can be hit is judged on the art alone.
void clearAreas(rt::MovieClip& clip) {
    clip.setHitArea(std::nullopt);
    for (int i = 0; i < clip.numChildren(); ++i)
        if (auto* c = dynamic_cast<rt::MovieClip*>(clip.getChildAt(i))) clearAreas(*c);
}

// The clips that take a bound click or press on shown branches, in drawing order. The
// children of a clip that keeps the pointer to itself are never hit, so never targets.
void collect(rt::MovieClip& clip, std::vector<rt::MovieClip*>& out) {
    for (int i = 0; i < clip.numChildren(); ++i) {
        auto* c = dynamic_cast<rt::MovieClip*>(clip.getChildAt(i));
        if (!c || !c->visible()) continue;
        if (c->mouseEnabled() && isBound(*c)) out.push_back(c);
        if (c->mouseChildren()) collect(*c, out);
    }
}

// Whether the pointer reaches the clip anywhere over its art now (a popup's backdrop or a
// window over it hides it), probed on a grid over its bounds.
bool reachable(const rt::Stage& stage, rt::MovieClip& clip, const rt::Rect& drawn) {
    constexpr int kProbes = 5;
    for (int j = 0; j < kProbes; ++j)
        for (int i = 0; i < kProbes; ++i) {
            rt::Point p{drawn.x + drawn.width * (i + 0.5) / kProbes, drawn.y + drawn.height * (j + 0.5) / kProbes};
            for (const rt::DisplayObject* t = stage.hitTarget(p); t; t = t->parent())
                if (t == &clip) return true;
        }
    return false;
}

// The art grown about its centre by a fingertip's slack, and to the smallest target, kept
// on the stage.
rt::Rect wanted(const rt::Rect& d) {
    rt::Rect w = d;
    const double width = std::max(TargetSizes::MinSide, d.width + 2 * TargetSizes::Slack);
    const double height = std::max(TargetSizes::MinSide, d.height + 2 * TargetSizes::Slack);
    w.x -= (width - w.width) / 2;
    w.width = width;
    w.y -= (height - w.height) / 2;
    w.height = height;
    w.x = std::clamp(w.x, std::min(d.x, kStage.x), std::max(d.right(), kStage.right()) - w.width);
    w.y = std::clamp(w.y, std::min(d.y, kStage.y), std::max(d.bottom(), kStage.bottom()) - w.height);
    return w;
}

// Holds the wanted area at the midpoint of the gap between the art and a neighbour's, on
// the side where the gap is widest, when it would reach into what the neighbour takes (its
// art, or the area it wants in turn): two neighbours meet at the midpoint. Where the two
// arts overlap, the area stops at the neighbour's edge, so that it never lies over the
// neighbour's art.
bool cut(rt::Rect& want, const rt::Rect& d, const rt::Rect& other, const rt::Rect& otherReach) {
    if (!want.intersects(otherReach)) return false;
    const double right = other.x - d.right(), left = d.x - other.right();
    const double below = other.y - d.bottom(), above = d.y - other.bottom();
    const double gap = std::max({right, left, below, above});
    const double share = gap >= 0 ? gap / 2 : 0;
    if (gap == right) {
        want.width = std::max(0.0, std::min(want.right(), (gap >= 0 ? d.right() : other.x) + share) - want.x);
    } else if (gap == left) {
        const double x = std::max(want.x, (gap >= 0 ? d.x : other.right()) - share);
        want.width = std::max(0.0, want.right() - x);
        want.x = x;
    } else if (gap == below) {
        want.height = std::max(0.0, std::min(want.bottom(), (gap >= 0 ? d.bottom() : other.y) + share) - want.y);
    } else {
        const double y = std::max(want.y, (gap >= 0 ? d.y : other.bottom()) - share);
        want.height = std::max(0.0, want.bottom() - y);
        want.y = y;
    }
    return true;
}

// What a neighbour held back on one side is added on the other, where that side was not held.
rt::Rect regrown(const rt::Rect& want, const rt::Rect& whole) {
    rt::Rect r = want;
    const double missingX = TargetSizes::MinSide - r.width, missingY = TargetSizes::MinSide - r.height;
    const bool heldLeft = r.x > whole.x, heldRight = r.right() < whole.right();
    const bool heldTop = r.y > whole.y, heldBottom = r.bottom() < whole.bottom();
    if (missingX > 0 && heldLeft != heldRight) {
        const double right = heldLeft ? std::min(r.right() + missingX, std::max(r.right(), kStage.right())) : r.right();
        if (heldRight) r.x = std::max(std::min(r.x, kStage.x), r.x - missingX);
        r.width = right - r.x;
    }
    if (missingY > 0 && heldTop != heldBottom) {
        const double bottom = heldTop ? std::min(r.bottom() + missingY, std::max(r.bottom(), kStage.bottom())) : r.bottom();
        if (heldBottom) r.y = std::max(std::min(r.y, kStage.y), r.y - missingY);
        r.height = bottom - r.y;
    }
    return r;
}

}  // namespace

std::vector<TargetSizes::Target> TargetSizes::fit(rt::MovieClip& root) {
    std::vector<Target> out;
    rt::Stage* stage = root.stage();
    if (!stage) return out;
    clearAreas(root);
    std::vector<rt::MovieClip*> clips;
    collect(root, clips);
    for (rt::MovieClip* c : clips) {
        rt::Rect drawn = c->stageBounds();
        if (drawn.isEmpty() || !reachable(*stage, *c, drawn.intersected(kStage))) continue;
        out.push_back({c, drawn, drawn, {}});
    }
    // Round or glowing art leaves the corners of its rectangle clear: a button not much
    // larger than the smallest target takes its whole rectangle, so that its pixels need
    // not reach the size.
    auto small = [](const rt::Rect& r) { return r.width < WholeRect || r.height < WholeRect; };
    std::vector<rt::Rect> reach;
    for (const Target& t : out) reach.push_back(small(t.drawn) ? wanted(t.drawn) : t.drawn);
    for (size_t i = 0; i < out.size(); ++i) {
        Target& t = out[i];
        if (!small(t.drawn)) continue;
        auto cutByAll = [&](rt::Rect& want) {
            for (size_t j = 0; j < out.size(); ++j) {
                const Target& other = out[j];
                if (j == i || t.clip->contains(other.clip) || other.clip->contains(t.clip)) continue;
                if (cut(want, t.drawn, other.drawn, reach[j]) &&
                    std::find(t.cutBy.begin(), t.cutBy.end(), other.clip) == t.cutBy.end())
                    t.cutBy.push_back(other.clip);
            }
        };
        rt::Rect want = reach[i];
        cutByAll(want);
        if (want.width < MinSide || want.height < MinSide) {
            want = regrown(want, reach[i]);
            cutByAll(want);
        }
        t.area = want;
    }
    // Set last: an area grown early must not hide a later target from the probes.
    for (Target& t : out)
        if (small(t.drawn) && !t.area.isEmpty()) t.clip->setHitArea(t.clip->stageMatrix().inverted().mapRect(t.area));
    return out;
}

void TargetSizes::install(rt::Stage& stage) {
    stage.setBeforePress([&stage] { fit(stage.root()); });
}

}  // namespace ui

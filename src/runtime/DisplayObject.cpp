// Transform, bounds and removal of display objects.
#include "runtime/DisplayObject.h"

#include "runtime/MovieClip.h"
#include "runtime/Stage.h"

namespace rt {

// Keeps a display object's place in the tree: its transform, the stage matrix derived from it, its
// dotted path and its removal. The single-value setters go through setTransform, while matrices
// and opacity are worked out by following parent links upward. The stage matrix is cached per
// object, and forgetting it spreads down through the children.
DisplayObject::DisplayObject(DisplayKind kind) : m_kind(kind) { ++s_live; }

// The derived part is already destroyed here, so the stage must not treat this pointer as a
// MovieClip.
DisplayObject::~DisplayObject() {
    --s_live;
    if (Stage* s = Stage::current()) s->forget(this);
}

// Null for an object in a detached tree, whose topmost ancestor is not the current stage's root.
Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->m_parent) o = o->m_parent;
    Stage* s = Stage::current();
    return (s && o == &s->root()) ? s : nullptr;
}

// The root's name is left out: "b" inside "a" on the root gives "a.b", and the root itself gives
// an empty string.
std::string DisplayObject::path() const {
    Stage* s = Stage::current();
    std::string out;
    for (const DisplayObject* o = this; o && !(s && o == &s->root()); o = o->m_parent)
        out = out.empty() ? o->m_name : o->m_name + "." + out;
    return out;
}

void DisplayObject::setX(double v) { Transform t = m_transform; t.x = v; setTransform(t); }
void DisplayObject::setY(double v) { Transform t = m_transform; t.y = v; setTransform(t); }
void DisplayObject::setPosition(double x, double y) { Transform t = m_transform; t.x = x; t.y = y; setTransform(t); }
void DisplayObject::setScaleX(double v) { Transform t = m_transform; t.scaleX = v; setTransform(t); }
void DisplayObject::setScaleY(double v) { Transform t = m_transform; t.scaleY = v; setTransform(t); }
void DisplayObject::setScale(double v) { Transform t = m_transform; t.scaleX = t.scaleY = v; setTransform(t); }
void DisplayObject::setRotation(double d) { Transform t = m_transform; t.rotation = d; setTransform(t); }
void DisplayObject::setAlpha(double v) { Transform t = m_transform; t.alpha = v; setTransform(t); }
// Clears the timeline's ownership even when the values are unchanged.
void DisplayObject::setTransform(const Transform& t) { assignTransform(t); m_timelineOwnsTransform = false; }

// Parents first, as the compositor multiplies them, so that hits use the very matrix drawn.
Matrix DisplayObject::computeStageMatrix() const {
    Stage* s = Stage::current();
    Matrix m = localMatrix();
    // The root's own matrix is not applied, though worldAlpha does count the root's alpha.
    if (m_parent && !(s && m_parent == &s->root())) m = m_parent->stageMatrix() * m;
    m_stage = m;
    m_stageValid = true;
    m_stageEpoch = s_stageEpoch;
    return m;
}

void DisplayObject::forgetStageMatrix() {
    // An invalid matrix ends the walk, so the clip's descendants are not visited again.
    if (!m_stageValid) return;
    m_stageValid = false;
    if (m_kind == DisplayKind::Clip) {
        auto* clip = static_cast<MovieClip*>(this);
        for (int i = 0; i < clip->numChildren(); ++i) clip->getChildAt(i)->forgetStageMatrix();
    }
}

double DisplayObject::worldAlpha() const {
    double a = alpha();
    for (const MovieClip* p = m_parent; p; p = p->parent()) a *= p->alpha();
    return a;
}

// Measured after the object's own transform but not its ancestors': bounds 50 wide at scaleX 2
// give 100.
double DisplayObject::width() const { return localMatrix().mapRect(localBounds()).width; }
double DisplayObject::height() const { return localMatrix().mapRect(localBounds()).height; }

void DisplayObject::removeFromParent() {
    if (!m_parent) return;
    // Takes over ownership, so the object outlives its unlinking while this method still runs on
    // it.
    std::unique_ptr<DisplayObject> self = m_parent->removeChild(this);
    if (Stage* s = Stage::current()) s->dispose(std::move(self));
    else self.release();  // no stage: the caller keeps no owner either; leak rather than free a running handler
}

}  // namespace rt

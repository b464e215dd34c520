// Transform, bounds and removal of display objects.
#include "runtime/DisplayObject.h"

#include "runtime/MovieClip.h"
#include "runtime/Stage.h"

namespace rt {

DisplayObject::DisplayObject(DisplayKind kind) : m_kind(kind) {}

DisplayObject::~DisplayObject() {
    if (Stage* s = Stage::current()) s->forget(this);
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->m_parent) o = o->m_parent;
    Stage* s = Stage::current();
    return (s && o == &s->root()) ? s : nullptr;
}

std::string DisplayObject::path() const {
    Stage* s = Stage::current();
    std::string out;
    for (const DisplayObject* o = this; o && !(s && o == &s->root()); o = o->m_parent)
        out = out.empty() ? o->m_name : o->m_name + "." + out;
    return out;
}

void DisplayObject::setX(double v) { m_transform.x = v; m_timelineOwnsTransform = false; }
void DisplayObject::setY(double v) { m_transform.y = v; m_timelineOwnsTransform = false; }
void DisplayObject::setPosition(double x, double y) { m_transform.x = x; m_transform.y = y; m_timelineOwnsTransform = false; }
void DisplayObject::setScaleX(double v) { m_transform.scaleX = v; m_timelineOwnsTransform = false; }
void DisplayObject::setScaleY(double v) { m_transform.scaleY = v; m_timelineOwnsTransform = false; }
void DisplayObject::setScale(double v) { m_transform.scaleX = m_transform.scaleY = v; m_timelineOwnsTransform = false; }
void DisplayObject::setRotation(double d) { m_transform.rotation = d; m_timelineOwnsTransform = false; }
void DisplayObject::setAlpha(double v) { m_transform.alpha = v; m_timelineOwnsTransform = false; }
void DisplayObject::setTransform(const Transform& t) { m_transform = t; m_timelineOwnsTransform = false; }

Matrix DisplayObject::stageMatrix() const {
    Matrix m = localMatrix();
    Stage* s = Stage::current();
    for (const MovieClip* p = m_parent; p && !(s && p == &s->root()); p = p->parent()) m = p->localMatrix() * m;
    return m;
}

double DisplayObject::worldAlpha() const {
    double a = alpha();
    for (const MovieClip* p = m_parent; p; p = p->parent()) a *= p->alpha();
    return a;
}

double DisplayObject::width() const { return localMatrix().mapRect(localBounds()).width; }
double DisplayObject::height() const { return localMatrix().mapRect(localBounds()).height; }

void DisplayObject::removeFromParent() {
    if (!m_parent) return;
    std::unique_ptr<DisplayObject> self = m_parent->removeChild(this);
    if (Stage* s = Stage::current()) s->dispose(std::move(self));
    else self.release();  // no stage: the caller keeps no owner either; leak rather than free a running handler
}

}  // namespace rt

// Base of everything in the display tree: name, parent, transform, visibility, opacity,
// the mouse-enabled switch, bounds and hit tests. Containers and timelines are MovieClip's.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"
#include "values/Geometry.h"

namespace rt {

class MovieClip;
class Stage;
struct ChildDef;

enum class DisplayKind { Shape, Text, Clip };

class DisplayObject : public EventDispatcher {
public:
    explicit DisplayObject(DisplayKind kind);
    ~DisplayObject() override;
    static size_t liveCount() { return s_live; }           // objects alive, in the tree or not

    DisplayKind kind() const { return m_kind; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    MovieClip* parent() const { return m_parent; }
    Stage* stage() const;                                  // the stage when in the display tree, else nullptr
    bool isOnStage() const { return stage() != nullptr; }
    std::string path() const;                              // instance names from the top-level child, joined by dots

    double x() const { return m_transform.x; }
    double y() const { return m_transform.y; }
    double scaleX() const { return m_transform.scaleX; }
    double scaleY() const { return m_transform.scaleY; }
    double rotation() const { return m_transform.rotation; }
    double alpha() const { return m_transform.alpha; }
    bool visible() const { return m_visible; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    void setRotation(double degrees);
    void setAlpha(double v);
    void setVisible(bool v) {
        if (v != m_visible) treeChanged();
        m_visible = v;
    }
    const Transform& transform() const { return m_transform; }
    void setTransform(const Transform& t);                 // also ends timeline control of the transform

    bool mouseEnabled() const { return m_mouseEnabled; }   // whether the object itself takes pointer events
    void setMouseEnabled(bool v) { m_mouseEnabled = v; }

    Matrix localMatrix() const {
        if (!m_localValid) {
            m_local = m_transform.matrix();
            m_localValid = true;
        }
        return m_local;
    }
    // Own coordinates -> stage coordinates, kept until this object's transform, or one of its
    // ancestors', or its place in the tree changes (or another stage becomes the current
    // one), so hit tests of a screen where only a few things move recompute only those.
    Matrix stageMatrix() const {
        if (m_stageValid && m_stageEpoch == s_stageEpoch) return m_stage;
        return computeStageMatrix();
    }
    Point localToGlobal(Point p) const { return stageMatrix().apply(p); }
    Point globalToLocal(Point p) const { return stageMatrix().inverted().apply(p); }
    double worldAlpha() const;                             // product of alphas up to the root

    // Rectangle enclosing everything drawn in the object, in its own coordinates. Hidden
    // children do not count.
    virtual Rect localBounds() const = 0;
    Rect stageBounds() const { return stageMatrix().mapRect(localBounds()); }
    // Whether the object's own drawing (not its children) covers a point of its own coordinates.
    virtual bool hitsOwnDrawing(Point local) const { (void)local; return false; }
    // The same for a stage point: what the pointer dispatch asks.
    virtual bool hitsOwnDrawingAt(Point stagePoint) const { return hitsOwnDrawing(globalToLocal(stagePoint)); }
    // Width and height of the displayed bounds in the parent's coordinates.
    double width() const;
    double height() const;

    // Removes the object from its parent; its life ends at the end of the current tick, so a
    // handler running inside it may go on safely.
    void removeFromParent();

    // Timeline bookkeeping: the library entry that placed this object, if any.
    const ChildDef* placedBy() const { return m_placedBy; }
    bool timelineOwnsTransform() const { return m_timelineOwnsTransform; }

    // Counts every change of what display trees show (transforms, visibility, children,
    // drawings, texts): equal counts, the same picture. The compositor relies on it, so
    // every such change must call treeChanged().
    static uint64_t treeVersion() { return s_treeVersion; }
    static void treeChanged() { ++s_treeVersion; }
    // Every stage matrix is made again: the stage whose root they end at has changed.
    static void stageChanged() { ++s_stageEpoch; }

protected:
    void setTimelineTransform(const Transform& t) { assignTransform(t); }

private:
    friend class MovieClip;
    DisplayKind m_kind;
    std::string m_name;
    void assignTransform(const Transform& t) {
        if (t == m_transform) return;
        m_transform = t;
        m_localValid = false;
        forgetStageMatrix();
        treeChanged();
    }
    Matrix computeStageMatrix() const;
    // Drops the kept stage matrix of this object and of everything below it that keeps one.
    // A kept matrix is only made on top of a kept parent's, so below one that keeps none
    // there is none to drop.
    void forgetStageMatrix();

    static inline uint64_t s_treeVersion = 1;
    static inline uint64_t s_stageEpoch = 1;
    static inline size_t s_live = 0;
    MovieClip* m_parent = nullptr;
    Transform m_transform;
    mutable Matrix m_local, m_stage;
    mutable bool m_localValid = false;
    mutable bool m_stageValid = false;                    // m_stage holds, made at m_stageEpoch
    mutable uint64_t m_stageEpoch = 0;
    bool m_visible = true;
    bool m_mouseEnabled = true;
    const ChildDef* m_placedBy = nullptr;
    bool m_timelineOwnsTransform = false;
};

}  // namespace rt

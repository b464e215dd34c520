// Children and timeline of clips.
//
// Sections: construction, children, timeline navigation, entering a frame (child spans and
// the script queue), bounds.
#include "runtime/MovieClip.h"

#include <algorithm>

#include "runtime/Report.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace rt {

// Hands a definition to the default constructor, which has no parameter for it. The constructor
// takes the value and clears it at once.
thread_local const SymbolDef* MovieClip::s_pendingSymbol = nullptr;
// Travels the same way to the next clip constructed; placeTimelineChildren() sets it around
// Stage::create().
thread_local double MovieClip::s_pendingArtScale = 1;

// ---- construction -------------------------------------------------------------------

MovieClip::MovieClip() : DisplayObject(DisplayKind::Clip), m_def(s_pendingSymbol), m_artScale(s_pendingArtScale), m_timeline(m_def) {
    s_pendingSymbol = nullptr;  // nested creations take their own
    s_pendingArtScale = 1;
    initFromSymbol();
}

MovieClip::MovieClip(const SymbolDef* def) : DisplayObject(DisplayKind::Clip), m_def(def), m_artScale(s_pendingArtScale), m_timeline(def) {
    // Cleared although the definition came as an argument: initFromSymbol() builds children, and a
    // leftover symbol would be picked up by the first default-constructed clip among them.
    s_pendingSymbol = nullptr;
    s_pendingArtScale = 1;
    initFromSymbol();
}

MovieClip::~MovieClip() {
    // Children die first, while this clip is still a whole MovieClip.
    m_children.clear();
    treeChanged();
}

// Enters frame 1 with the same steps as enterFrame(). The frame's script is queued rather than
// run, so it does not run in the middle of construction; without a stage nothing is queued.
void MovieClip::initFromSymbol() {
    // A clip made during the Advance phase records the count plus one, for example 8 when
    // tickCount() reads 7. In other phases the field keeps its initial value.
    if (Stage* s = Stage::current(); s && s->phase() == FramePhase::Advance) m_bornInAdvanceOfTick = s->tickCount() + 1;
    m_timeline.setCurrentFrame(1);
    placeTimelineChildren(1);
    onFrameEntered(1);
    if (Stage* s = Stage::current()) s->queueFrameScript(this, 1);
}

// ---- children -----------------------------------------------------------------------

DisplayObject* MovieClip::addChild(std::unique_ptr<DisplayObject> child) { return addChildAt(std::move(child), numChildren()); }

// Takes ownership and returns the raw pointer, or nullptr for a null child. The index is clamped:
// among three children, 9 appends and -2 puts the child first. Added is sent last, so its handlers
// find the child already in place.
DisplayObject* MovieClip::addChildAt(std::unique_ptr<DisplayObject> child, int index) {
    if (!child) return nullptr;
    index = std::clamp(index, 0, numChildren());
    DisplayObject* raw = child.get();
    raw->m_parent = this;
    raw->forgetStageMatrix();
    m_children.insert(m_children.begin() + index, std::move(child));
    treeChanged();
    Event e{Events::Added, raw, raw};
    raw->dispatchEvent(e);
    return raw;
}

namespace {
// Tells the object first, then its descendants. The child count is asked again on each turn
// because a handler may change the list.
void dispatchRemovedFromStage(DisplayObject* o) {
    Event e{Events::RemovedFromStage, o, o};
    o->dispatchEvent(e);
    if (auto* mc = dynamic_cast<MovieClip*>(o))
        for (int i = 0; i < mc->numChildren(); ++i) dispatchRemovedFromStage(mc->getChildAt(i));
}
}  // namespace

// Gives ownership back to the caller; dropping the result destroys the child. Only direct children
// are found, others return nullptr.
std::unique_ptr<DisplayObject> MovieClip::removeChild(DisplayObject* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](auto& c) { return c.get() == child; });
    if (it == m_children.end()) return nullptr;
    // Asked before the parent link is cut, as the answer is needed after the child has left the
    // tree.
    bool wasOnStage = child->isOnStage();
    std::unique_ptr<DisplayObject> out = std::move(*it);
    m_children.erase(it);
    out->m_parent = nullptr;
    out->forgetStageMatrix();
    treeChanged();
    if (wasOnStage) dispatchRemovedFromStage(out.get());
    return out;
}

DisplayObject* MovieClip::getChildByName(const std::string& name) const {
    for (auto& c : m_children)
        if (c->name() == name) return c.get();
    return nullptr;
}

int MovieClip::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child) return int(i);
    return -1;
}

// The index refers to the list with the child already taken out. With A, B, C, moving A to 1 gives
// B, A, C, and moving it to 2 gives B, C, A. The parent stays the same and no events are sent.
void MovieClip::setChildIndex(DisplayObject* child, int index) {
    int from = getChildIndex(child);
    if (from < 0) return;
    std::unique_ptr<DisplayObject> c = std::move(m_children[size_t(from)]);
    m_children.erase(m_children.begin() + from);
    index = std::clamp(index, 0, numChildren());
    m_children.insert(m_children.begin() + index, std::move(c));
    treeChanged();
}

// Walks up from the object through its parents, so a clip contains itself and null is contained
// nowhere.
bool MovieClip::contains(const DisplayObject* d) const {
    for (; d; d = d->parent())
        if (d == this) return true;
    return false;
}

MovieClip* MovieClip::clip(const std::string& name) const { return dynamic_cast<MovieClip*>(getChildByName(name)); }

// Follows names downwards from this clip: "menu.ok" finds the child "menu", then "ok" inside it.
// The last part may name an object of another kind, but the parts before it must be clips.
DisplayObject* MovieClip::findByPath(const std::string& dotted) const {
    const MovieClip* at = this;
    DisplayObject* found = nullptr;
    size_t start = 0;
    // Equality is allowed so that a trailing dot still looks up an empty last name, rather than
    // returning the part before it.
    while (start <= dotted.size()) {
        size_t dot = dotted.find('.', start);
        std::string part = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!at) return nullptr;
        found = at->getChildByName(part);
        if (!found) return nullptr;
        at = dynamic_cast<const MovieClip*>(found);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return found;
}

// ---- timeline navigation ------------------------------------------------------------

void MovieClip::gotoAndPlay(int frame) {
    // The play state changes even if the frame does not. Going to the current frame places no
    // children and queues no script again.
    m_timeline.play();
    frame = m_timeline.clamp(frame);
    if (frame != currentFrame()) enterFrame(frame);
}

void MovieClip::gotoAndStop(int frame) {
    m_timeline.stop();
    frame = m_timeline.clamp(frame);
    if (frame != currentFrame()) enterFrame(frame);
}

void MovieClip::gotoAndPlay(const std::string& label) {
    // labelledFrame() returns 0 for an unknown label, which frames counted from 1 never use; the
    // clip then also keeps its play state.
    if (int f = labelledFrame(label)) gotoAndPlay(f);
}

void MovieClip::gotoAndStop(const std::string& label) {
    if (int f = labelledFrame(label)) gotoAndStop(f);
}

int MovieClip::labelledFrame(const std::string& label) const {
    int f = frameOfLabel(label);
    // The clip stays where it is; the library check should have caught this.
    if (!f) report("clip '" + path() + "' (" + symbolName() + ") has no label '" + label + "'");
    return f;
}

void MovieClip::nextFrame() {
    m_timeline.stop();
    // On the last frame the clip only stops; it does not wrap to frame 1.
    if (currentFrame() < totalFrames()) enterFrame(currentFrame() + 1);
}

void MovieClip::prevFrame() {
    m_timeline.stop();
    if (currentFrame() > 1) enterFrame(currentFrame() - 1);
}

void MovieClip::advanceTimeline() {
    // A result of 0 means the clip stays on its frame for this tick.
    if (int next = m_timeline.frameAfterTick()) enterFrame(next);
}

void MovieClip::addFrameScript(int frame, std::function<void()> script) { m_timeline.setScript(frame, std::move(script)); }

// Runs the library's actions first, then the script set in code, then the hooks. A jump made here
// does not end the run: the remaining steps for this frame still follow, while the target frame's
// script is queued by enterFrame().
void MovieClip::runFrameScript(int frame) {
    {
        for (const FrameAction& a : m_timeline.actions(frame)) {
            // A missing label gives 0, and the jumps below are then skipped without a report.
            int target = a.label.empty() ? a.frame : frameOfLabel(a.label);
            switch (a.kind) {
            case FrameAction::Kind::Stop: stop(); break;
            case FrameAction::Kind::Play: play(); break;
            case FrameAction::Kind::GotoAndPlay: if (target) gotoAndPlay(target); break;
            case FrameAction::Kind::GotoAndStop: if (target) gotoAndStop(target); break;
            case FrameAction::Kind::ParentGotoAndStop:
                if (MovieClip* p = parent()) {
                    // The label is looked up again on the parent, since it names a frame of the
                    // parent's timeline and not of this clip's.
                    int pt = a.label.empty() ? a.frame : p->frameOfLabel(a.label);
                    if (pt) p->gotoAndStop(pt);
                }
                break;
            }
        }
    }
    // A copy: the script may replace itself.
    if (std::function<void()> script = m_timeline.script(frame)) script();
    // Hooks leave the list before they run: a hook may add another for the same frame.
    std::vector<std::function<void()>> due;
    for (auto it = m_frameHooks.begin(); it != m_frameHooks.end();) {
        if (it->first == frame) {
            due.push_back(std::move(it->second));
            it = m_frameHooks.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& hook : due) hook();
}

// A hook runs once, the next time runFrameScript() handles that frame, and hooks of one frame run
// in the order they were added.
void MovieClip::addFrameHook(int frame, std::function<void()> hook) { m_frameHooks.emplace_back(frame, std::move(hook)); }

// ---- entering a frame ---------------------------------------------------------------

void MovieClip::enterFrame(int frame) {
    // The frame number and the children are settled before onFrameEntered(), so code there sees
    // the new frame complete.
    m_timeline.setCurrentFrame(frame);
    placeTimelineChildren(frame);
    onFrameEntered(frame);
    if (Stage* s = Stage::current()) s->queueFrameScript(this, frame);
}

// Brings the timeline's children in line with the frame in two passes, removals first. A child
// whose span covers both the old and the new frame stays the same object, and children added by
// code are left alone.
void MovieClip::placeTimelineChildren(int frame) {
    if (!m_def || m_def->children.empty()) return;
    const ChildDef* first = m_def->children.data();
    const ChildDef* last = first + m_def->children.size();
    // Ownership is decided by whether m_placedBy points into this symbol's array of definitions,
    // so that array must not move or be replaced while the clip lives.
    auto ownDef = [&](const DisplayObject* c) { return c->m_placedBy >= first && c->m_placedBy < last; };

    // Children whose span no longer includes the frame leave.
    for (size_t i = 0; i < m_children.size();) {
        DisplayObject* c = m_children[i].get();
        if (ownDef(c) && !c->m_placedBy->spans(frame)) {
            std::unique_ptr<DisplayObject> gone = removeChild(c);
            // The stage takes over the removed child; without a stage it is destroyed at the end
            // of this block. The index stays put because the next child has moved into its slot.
            if (Stage* s = Stage::current()) s->dispose(std::move(gone));
        } else {
            ++i;
        }
    }
    // Children whose span includes it are made, or follow their keyframes.
    for (size_t d = 0; d < m_def->children.size(); ++d) {
        const ChildDef& def = m_def->children[d];
        if (!def.spans(frame)) continue;
        DisplayObject* existing = nullptr;
        for (auto& c : m_children)
            if (c->m_placedBy == &def) { existing = c.get(); break; }
        if (existing) {
            // With a single keyframe the transform given at creation still holds. A child whose
            // transform the timeline no longer owns is not moved.
            if (existing->m_timelineOwnsTransform && def.keyframes.size() > 1) existing->assignTransform(def.transformAt(frame));
            continue;
        }
        std::unique_ptr<DisplayObject> made;
        Stage* s = Stage::current();
        // The scale the child is always shown at, as the compiler reckons it for its rasters.
        const double artScale = m_artScale * def.steadyScale();
        switch (def.kind) {
        case ChildKind::Symbol:
            if (s) {
                // Saved and put back because a clip built in create() resets the value to 1, and
                // because a create() that builds none would otherwise leave this scale for the
                // next clip.
                const double outer = s_pendingArtScale;
                s_pendingArtScale = artScale;
                made = s->create(def.ref);
                s_pendingArtScale = outer;
            }
            break;
        case ChildKind::Drawing:
            if (s)
                if (const Drawing* dr = s->library().drawing(def.ref)) {
                    auto shape = std::make_unique<Shape>(dr);
                    shape->setArtScale(artScale);
                    made = std::move(shape);
                }
            break;
        case ChildKind::Text:
            made = std::make_unique<TextField>(def.text);
            break;
        }
        if (!made) continue;  // a missing symbol or drawing is skipped; the library check catches it
        // Name, definition and transform are set before insertion, so handlers of the Added event
        // see the child fully placed.
        made->m_name = def.instanceName;
        made->m_placedBy = &def;
        made->assignTransform(def.transformAt(frame));
        made->m_timelineOwnsTransform = true;
        made->m_visible = def.visible;  // not yet in a tree: insertTimelineChild counts the change
        insertTimelineChild(std::move(made), d);
    }
}

// Keeps timeline children in definition order among those added by code. With definition 0, a code
// child and definition 2 present, definition 1 goes in at index 2, just below definition 2. If no
// later definition is present it follows the last timeline child, or goes to index 0 when there is
// none.
void MovieClip::insertTimelineChild(std::unique_ptr<DisplayObject> child, size_t defIndex) {
    const ChildDef* first = m_def->children.data();
    const ChildDef* last = first + m_def->children.size();
    int position = -1, lastTimeline = -1;
    for (size_t i = 0; i < m_children.size(); ++i) {
        const ChildDef* p = m_children[i]->m_placedBy;
        if (p < first || p >= last) continue;
        lastTimeline = int(i);
        if (size_t(p - first) > defIndex) { position = int(i); break; }
    }
    if (position < 0) position = lastTimeline + 1;
    addChildAt(std::move(child), position);
}

// ---- bounds -------------------------------------------------------------------------

bool MovieClip::hitAreaHas(Point stagePoint) const {
    if (!m_hitArea) return false;
    Point p = globalToLocal(stagePoint);
    // Left and top edges belong to the area, right and bottom do not: for x 0 and width 10, 0 hits
    // and 10 misses.
    return p.x >= m_hitArea->x && p.y >= m_hitArea->y && p.x < m_hitArea->right() && p.y < m_hitArea->bottom();
}

Rect MovieClip::hitBounds() const {
    Rect drawn = localBounds();
    // The hit area widens the drawn bounds and never shrinks them; the result is in stage
    // coordinates.
    return stageMatrix().mapRect(m_hitArea ? drawn.united(*m_hitArea) : drawn);
}

Rect MovieClip::localBounds() const {
    Rect r;
    for (auto& c : m_children)
        if (c->visible()) r = r.united(c->localMatrix().mapRect(c->localBounds()));
    return r;
}

}  // namespace rt

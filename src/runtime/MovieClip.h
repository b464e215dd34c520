// A container with a timeline. The timeline (frames, labels, actions, child spans) comes
// from the library's SymbolDef; the clip creates and removes its timeline children as it
// enters frames and queues frame scripts, which the stage runs after the code in progress.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"
#include "runtime/SymbolDef.h"
#include "runtime/Timeline.h"

namespace rt {

class MovieClip : public DisplayObject {
public:
    // Takes the symbol the stage is creating (see Stage::create): its frame-1 children exist
    // before the constructor body of a derived class runs. A clip made with `new` outside
    // Stage::create has one empty frame.
    MovieClip();
    explicit MovieClip(const SymbolDef* def);
    ~MovieClip() override;

    const SymbolDef* symbol() const { return m_def; }
    const Timeline& timeline() const { return m_timeline; }
    std::string symbolName() const { return m_def ? m_def->name : std::string(); }

    // Children, bottom first.
    DisplayObject* addChild(std::unique_ptr<DisplayObject> child);
    DisplayObject* addChildAt(std::unique_ptr<DisplayObject> child, int index);  // index clamped to [0, n]
    std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);             // nullptr when not a child
    int numChildren() const { return int(m_children.size()); }
    DisplayObject* getChildAt(int index) const {                                  // nullptr outside [0, n)
        return index >= 0 && index < numChildren() ? m_children[size_t(index)].get() : nullptr;
    }
    DisplayObject* getChildByName(const std::string& name) const;                 // first match, else nullptr
    int getChildIndex(const DisplayObject* child) const;                          // -1 when not a child
    void setChildIndex(DisplayObject* child, int index);
    bool contains(const DisplayObject* descendant) const;
    MovieClip* clip(const std::string& name) const;                               // child clip by name
    template <class T> T* child(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // Descendant by instance names joined by dots, e.g. "oPopUp.bPlaySatu".
    DisplayObject* findByPath(const std::string& dottedPath) const;

    bool mouseChildren() const { return m_mouseChildren; }
    void setMouseChildren(bool v) { m_mouseChildren = v; }
    bool useHandCursor() const { return m_useHandCursor; }                        // hand cursor while the pointer is over it
    void setUseHandCursor(bool v) { m_useHandCursor = v; }
    // A rectangle of the clip's own coordinates that takes the pointer as if it were drawn
    // there, beneath the clip's children and above what lies beneath the clip: the grown
    // target of a small button. It draws nothing, so it changes no picture and no bounds.
    // Tests: HitArea.*
    void setHitArea(std::optional<Rect> area) { m_hitArea = area; }
    const std::optional<Rect>& hitArea() const { return m_hitArea; }
    bool hitAreaHas(Point stagePoint) const;                                      // the point lies in the hit area
    Rect hitBounds() const;                                                       // stage rectangle of the drawing and the hit area

    // Timeline.
    int currentFrame() const { return m_timeline.currentFrame(); }
    int totalFrames() const { return m_timeline.totalFrames(); }
    std::string currentLabel() const { return m_timeline.currentLabel(); }            // latest label at or before
    std::string currentFrameLabel() const { return m_timeline.currentFrameLabel(); }  // of exactly this frame
    int frameOfLabel(const std::string& label) const { return m_timeline.frameOfLabel(label); }  // 0 when missing
    bool isPlaying() const { return m_timeline.isPlaying(); }
    void play() { m_timeline.play(); }
    void stop() { m_timeline.stop(); }
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void nextFrame();                           // stops; stays on the last frame
    void prevFrame();                           // stops; stays on frame 1
    // Sets the code script of a frame, replacing an earlier one. It runs each time the
    // frame is entered, after the library's actions for that frame.
    void addFrameScript(int frame, std::function<void()> script);
    // A hook run once, the next time the clip enters the frame, after the frame's script.
    void addFrameHook(int frame, std::function<void()> hook);

    Rect localBounds() const override;

    // Runtime internals: one step of the advance phase, and the script of a frame.
    void advanceTimeline();
    void runFrameScript(int frame);

protected:
    // Called when the clip has entered a new frame and its children are placed (before the
    // frame's script runs). Default does nothing.
    virtual void onFrameEntered(int frame) { (void)frame; }

private:
    int labelledFrame(const std::string& label) const;  // frame of a label; 0, reported, when missing
    void initFromSymbol();
    void enterFrame(int frame);                 // places children, queues the frame's script
    void placeTimelineChildren(int frame);
    void insertTimelineChild(std::unique_ptr<DisplayObject> child, size_t defIndex);

    friend class Stage;
    static thread_local const SymbolDef* s_pendingSymbol;  // symbol Stage::create is making
    static thread_local double s_pendingArtScale;          // art scale of the timeline child being made
    uint64_t m_bornInAdvanceOfTick = 0;                    // tick + 1 when created while clips advance

    const SymbolDef* m_def = nullptr;
    // Stage units per unit of this clip wherever the library shows it, when that is one
    // fixed scale (1 for what code makes); 0 when it changes. Its art is drawn from the
    // rasters the compiler made for the scales this gives.
    double m_artScale = 1;
    std::vector<std::unique_ptr<DisplayObject>> m_children;
    Timeline m_timeline;
    bool m_mouseChildren = true;
    bool m_useHandCursor = false;
    std::optional<Rect> m_hitArea;
    bool m_constructing = false;
    std::vector<std::pair<int, std::function<void()>>> m_frameHooks;
};

}  // namespace rt

// The frame state of one clip's timeline: where it stands, whether it plays, its labels
// and actions from the library, and the code scripts set per frame. Pure bookkeeping:
// entering a frame (placing children, queueing scripts) is MovieClip's.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/SymbolDef.h"

namespace rt {

class Timeline {
public:
    explicit Timeline(const SymbolDef* def = nullptr) : m_def(def) {}

    const SymbolDef* symbol() const { return m_def; }
    int currentFrame() const { return m_frame; }
    int totalFrames() const { return m_def ? m_def->totalFrames : 1; }
    std::string currentLabel() const;                 // label of the latest labelled frame at or before the current one
    std::string currentFrameLabel() const;            // label of exactly the current frame, else ""
    int frameOfLabel(const std::string& label) const; // 0 when missing
    int clamp(int frame) const;                       // into [1, totalFrames]

    bool isPlaying() const { return m_playing; }
    void play() { m_playing = true; }
    void stop() { m_playing = false; }
    // The frame a playing timeline moves to in one tick (wrapping to 1), or 0 when it stays.
    int frameAfterTick() const {
        if (!m_playing || totalFrames() <= 1) return 0;
        return m_frame < totalFrames() ? m_frame + 1 : 1;
    }
    void setCurrentFrame(int frame) { m_frame = frame; }

    void setScript(int frame, std::function<void()> script);   // replaces; an empty one removes
    std::function<void()> script(int frame) const;              // empty when none
    std::vector<FrameAction> actions(int frame) const;          // the library's, in order

private:
    const SymbolDef* m_def = nullptr;
    std::map<int, std::function<void()>> m_scripts;
    int m_frame = 1;
    bool m_playing = true;
};

}  // namespace rt

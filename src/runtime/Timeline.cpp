// Labels, clamping and scripts of a timeline.
#include "runtime/Timeline.h"

#include <algorithm>

namespace rt {

// The nearest label at or before the current frame: with labels at 1 and 10, frame 7 gives the one
// at 1.
std::string Timeline::currentLabel() const {
    if (!m_def) return {};
    std::string best;
    int bestFrame = 0;
    // The map runs in name order, so of labels sharing a frame the strict comparison keeps the
    // alphabetically first.
    for (auto& [label, frame] : m_def->labels)
        if (frame <= m_frame && frame > bestFrame) { best = label; bestFrame = frame; }
    return best;
}

std::string Timeline::currentFrameLabel() const {
    if (!m_def) return {};
    for (auto& [label, frame] : m_def->labels)
        if (frame == m_frame) return label;
    return {};
}

// 0 means not found, as frames count from 1.
int Timeline::frameOfLabel(const std::string& label) const {
    if (!m_def) return 0;
    auto it = m_def->labels.find(label);
    return it == m_def->labels.end() ? 0 : it->second;
}

// std::clamp needs totalFrames() to be at least 1.
int Timeline::clamp(int frame) const { return std::clamp(frame, 1, totalFrames()); }

void Timeline::setScript(int frame, std::function<void()> script) {
    if (script) m_scripts[frame] = std::move(script);
    else m_scripts.erase(frame);
}

// Returns a copy, so a running script can replace or erase its own entry through setScript.
std::function<void()> Timeline::script(int frame) const {
    auto it = m_scripts.find(frame);
    return it == m_scripts.end() ? std::function<void()>() : it->second;
}

std::vector<FrameAction> Timeline::actions(int frame) const {
    std::vector<FrameAction> out;
    if (!m_def) return out;
    // Equal keys in a multimap keep their insertion order.
    auto [from, to] = m_def->actions.equal_range(frame);
    for (auto it = from; it != to; ++it) out.push_back(it->second);
    return out;
}

}  // namespace rt

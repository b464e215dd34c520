// The library's description of one symbol: its frames, labels, frame actions and the
// children its timeline places, each for a span of frames with keyframed transforms.
// Pure data: the asset compiler writes it, MovieClip and Timeline read it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "values/Geometry.h"

namespace rt {

enum class ChildKind : uint8_t { Symbol, Drawing, Text };

struct Keyframe {
    int frame = 1;          // first frame of the span at which this transform holds
    Transform transform;
    bool tween = false;     // interpolate from here to the next keyframe
};

struct TextStyle {
    std::string font = "sans";       // font baked into the pack
    double size = 20;                // pixel height
    uint32_t color = 0xFF000000;     // 0xAARRGGBB
    std::string align = "left";      // "left", "center" or "right"
    double width = 100, height = 24; // box of the field
    std::string text;                // initial text
};

struct ChildDef {
    ChildKind kind = ChildKind::Symbol;
    std::string instanceName;       // name to reach it by; may be empty
    std::string ref;                // symbol name (Symbol) or drawing name (Drawing)
    int firstFrame = 1, lastFrame = 1;  // span, inclusive, counted from 1
    std::vector<Keyframe> keyframes;    // sorted by frame, at least one, first at firstFrame
    bool visible = true;
    TextStyle text;                 // for Text children
    int line = 0;                   // source line in the library, for messages

    bool spans(int frame) const { return frame >= firstFrame && frame <= lastFrame; }
    // The one scale the child is shown at relative to its parent when every keyframe gives
    // the same positive, even scale and no turn; 0 when it changes, turns, flips or stretches.
    // The compiler rasterises art for these scales, and the runtime picks that art by it.
    double steadyScale() const {
        if (keyframes.empty()) return 1;
        const double s = keyframes.front().transform.scaleX;
        for (const Keyframe& k : keyframes)
            if (k.transform.scaleX != s || k.transform.scaleY != s || k.transform.rotation != 0) return 0;
        return s > 0 ? s : 0;
    }
    // The transform at a frame of the span, interpolating tweened keyframes.
    Transform transformAt(int frame) const {
        if (keyframes.empty()) return {};
        const Keyframe* k = &keyframes.front();
        for (size_t i = 0; i < keyframes.size(); ++i) {
            if (keyframes[i].frame > frame) break;
            k = &keyframes[i];
            if (k->tween && i + 1 < keyframes.size() && keyframes[i + 1].frame > frame) {
                const Keyframe& n = keyframes[i + 1];
                double t = double(frame - k->frame) / double(n.frame - k->frame);
                return Transform::lerp(k->transform, n.transform, t);
            }
        }
        return k->transform;
    }
};

// A built-in action the library runs when a frame is entered, before any code script.
struct FrameAction {
    enum class Kind : uint8_t { Stop, Play, GotoAndPlay, GotoAndStop, ParentGotoAndStop } kind = Kind::Stop;
    int frame = 0;          // target frame, when given as a number
    std::string label;      // target label, when given as a label
};

struct SymbolDef {
    std::string name;
    std::string className;                        // class that gives it behaviour when none is registered under its name
    int totalFrames = 1;
    std::map<std::string, int> labels;            // label -> frame
    std::multimap<int, FrameAction> actions;      // frame -> actions, in order
    std::vector<ChildDef> children;               // drawing order, bottom first
    std::string file;                             // library file it came from, for messages
    int line = 0;
};

}  // namespace rt

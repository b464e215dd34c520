// Nothing in the game flashes more than three times in any one second. Every child line of
// every symbol of the real asset pack is played as its timeline plays, 30 frames a second,
// following the library's own stop and goto actions and looping at its end; its opacity may
// swing from bright to dim or back (a change of at least Swing) at most six times, three
// flashes, in any 30 frames. A frame-by-frame line (one drawing per frame, written as one
// line) is one line. The frames of a clip with a class of its own (a button's normal and
// hover looks, a part clip's colours, a popup's stages) are picked by its code, so there only
// the lines that fade by keyframes are played, once through. No screen code blinks a clip by
// itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "runtime/AssetPack.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Library.h"

namespace {

constexpr double Swing = 0.2;        // an opacity change this large is a change of brightness
constexpr int Window = 30;           // one second of frames
constexpr int MostChanges = 6;       // three flashes, each a pair of opposing changes

// The frames a symbol shows when it plays from frame 1 by itself; once through when its code
// decides when it plays again.
std::vector<int> playedFrames(const rt::SymbolDef& s, bool loops) {
    auto target = [&](const rt::FrameAction& a) {
        if (!a.label.empty()) {
            auto it = s.labels.find(a.label);
            return it == s.labels.end() ? 0 : it->second;
        }
        return a.frame;
    };
    std::vector<int> out;
    int f = 1;
    const size_t longest = size_t(2 * s.totalFrames + 2 * Window);
    while (out.size() < longest) {
        bool stop = false;
        int jump = 0;
        auto [from, to] = s.actions.equal_range(f);
        for (auto it = from; it != to; ++it) {
            switch (it->second.kind) {
            case rt::FrameAction::Kind::Stop:
            case rt::FrameAction::Kind::ParentGotoAndStop: stop = true; break;
            case rt::FrameAction::Kind::GotoAndStop: jump = target(it->second); stop = true; break;
            case rt::FrameAction::Kind::GotoAndPlay: jump = target(it->second); break;
            case rt::FrameAction::Kind::Play: break;
            }
        }
        if (jump >= 1 && jump <= s.totalFrames && jump != f) f = jump;
        out.push_back(f);
        if (stop || (!loops && f == s.totalFrames)) break;
        f = f == s.totalFrames ? 1 : f + 1;
    }
    return out;
}

// The opacity of one source line at a frame: its brightest child there, 0 where none is.
double opacityAt(const std::vector<const rt::ChildDef*>& line, int frame) {
    double a = 0;
    for (const rt::ChildDef* c : line)
        if (c->spans(frame)) a = std::max(a, c->transformAt(frame).alpha);
    return a;
}

// The frames at which the track has changed by at least Swing since its last turn: a zigzag
// over the opacity that ignores wobbles smaller than Swing.
std::vector<int> changes(const std::vector<double>& track) {
    std::vector<int> at;
    if (track.empty()) return at;
    const double start = track[0];
    double extreme = start;
    int dir = 0;   // +1 rising, -1 falling, 0 not moved yet
    for (size_t i = 1; i < track.size(); ++i) {
        const double v = track[i];
        const bool turns = (dir == 0 && std::fabs(v - start) >= Swing) || (dir == 1 && extreme - v >= Swing) ||
                           (dir == -1 && v - extreme >= Swing);
        if (turns) {
            at.push_back(int(i));
            dir = dir == 0 ? (v > start ? 1 : -1) : -dir;
            extreme = v;
        } else if ((dir == 1 && v > extreme) || (dir == -1 && v < extreme)) {
            extreme = v;
        }
    }
    return at;
}

int mostChangesInAWindow(const std::vector<int>& at) {
    int most = 0;
    for (size_t i = 0; i < at.size(); ++i) {
        size_t j = i;
        while (j < at.size() && at[j] < at[i] + Window) ++j;
        most = std::max(most, int(j - i));
    }
    return most;
}

}  // namespace

TEST(FlashLimit, TheCounterCountsOnOffFlashes) {
    auto blinking = [](int period, int frames, double low) {
        std::vector<double> t;
        for (int f = 0; f < frames; ++f) t.push_back((f / (period / 2)) % 2 ? low : 1.0);
        return t;
    };
    EXPECT_EQ(mostChangesInAWindow(changes(blinking(4, 60, 0.0))), 15) << "7.5 blinks a second";
    EXPECT_EQ(mostChangesInAWindow(changes(blinking(10, 60, 0.0))), 6) << "three a second";
    EXPECT_EQ(mostChangesInAWindow(changes(blinking(4, 60, 0.9))), 0) << "a shimmer too faint to flash";
    EXPECT_EQ(mostChangesInAWindow(changes({0, 0.5, 1, 1, 0.5, 0})), 2) << "one fade in and out";
}

TEST(FlashLimit, NoTimelineFlashesMoreThanThreeTimesASecond) {
    rt::Library lib;
    std::string error;
    ASSERT_TRUE(rt::AssetPack::load(std::string(NEST_BINARY_DIR) + "/assets/library.pack", lib, &error)) << error;
    int lines = 0;
    for (const std::string& name : lib.symbolNames()) {
        const rt::SymbolDef* s = lib.symbol(name);
        if (!s || s->totalFrames < 2) continue;
        std::map<int, std::vector<const rt::ChildDef*>> byLine;
        for (const rt::ChildDef& c : s->children) byLine[c.line].push_back(&c);
        const bool picksItsFrames = !s->className.empty() || rt::ClassRegistry::instance().has(name);
        const std::vector<int> frames = playedFrames(*s, !picksItsFrames);
        for (const auto& [line, children] : byLine) {
            if (picksItsFrames && std::none_of(children.begin(), children.end(), [](const rt::ChildDef* c) {
                    return std::any_of(c->keyframes.begin(), c->keyframes.end(),
                                       [&](const rt::Keyframe& k) { return k.transform.alpha != c->keyframes.front().transform.alpha; });
                }))
                continue;
            std::vector<double> track;
            for (int f : frames) track.push_back(opacityAt(children, f));
            const int most = mostChangesInAWindow(changes(track));
            EXPECT_LE(most, MostChanges) << name << ", line " << line << " of " << s->file << " ("
                                         << children.front()->ref << "): " << most << " changes of brightness in one second";
            ++lines;
        }
    }
    EXPECT_GT(lines, 100) << "the pack's timelines were read";
}

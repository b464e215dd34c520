// Small targets made easy to hit. Every clip that takes a bound click or press and can be
// hit now, drawn under WholeRect either way, gets a clear hit area (MovieClip::setHitArea):
// its whole rectangle and a little more, grown to a fingertip's target where nothing else
// takes the pointer, and only up to the midpoint towards a neighbour that would be covered.
// The art stays as it is.
// Sized before every press, on the tree as the player sees it (Stage::setBeforePress).
#pragma once
#include <vector>

#include "runtime/MovieClip.h"
#include "runtime/Stage.h"

namespace ui {

class TargetSizes {
public:
    // The web page shows the stage as large as fits (web/index.html), so a phone held
    // sideways (844 x 390 CSS px) shows it at 390 / 600 = 0.65: the 44 CSS px a fingertip
    // needs are 67.7 stage pixels there.
    static constexpr double PhoneScale = 390.0 / 600.0;
    static constexpr double MinSide = 68;
    static constexpr double WholeRect = 100; // a button narrower or lower than this takes its whole rectangle
    static constexpr double Slack = 6;       // and a press this far beyond it on every side, room allowing

    struct Target {
        rt::MovieClip* clip = nullptr;
        rt::Rect drawn;                   // stage bounds of its art
        rt::Rect area;                    // stage rectangle that takes the pointer for it now
        std::vector<rt::MovieClip*> cutBy;   // neighbours that held its growth at the midpoint
    };

    // Sizes the hit area of every target under root that can be hit now; the others lose
    // theirs. What it found, in drawing order.
    static std::vector<Target> fit(rt::MovieClip& root);
    // fit() on the stage's tree before every press.
    static void install(rt::Stage& stage);
};

}  // namespace ui

// A button with two looks (frame 1 normal, frame 2 highlighted) that lights up and shows
// the hand only while the pointer is over one of its own drawn pixels, judged on a snapshot
// of its frame-1 drawing made once at construction. Its clicks go to the central routing
// (ui::Routing), by its instance name.
// Library symbols become BitmapButtons by naming the class: `symbol NAME class=BitmapButton`.
#pragma once
#include <cstdint>
#include <string>

#include "runtime/Event.h"
#include "values/Image.h"
#include "runtime/MovieClip.h"

class BitmapButton : public rt::MovieClip {
public:
    static constexpr uint32_t THRESHOLD = 0;   // a snapshot pixel above this 0xAARRGGBB value is part of the button

    BitmapButton();

    bool stop2 = false;                        // show frame 2 whatever the pointer does (a chosen item)

    void clickButton(rt::Event& e);            // the central routing, by this button's instance name
    bool isOn(rt::Point local) const;          // the snapshot pixel at a point of the button's own coordinates is opaque
    const rt::Image& snapshot() const { return m_snapshot; }

private:
    void onPointerMove(rt::Event& e);
    void onPointerOut(rt::Event& e);

    rt::Image m_snapshot;                      // frame-1 drawing, origin at the top-left; never renewed
};

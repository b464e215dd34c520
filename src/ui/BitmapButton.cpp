// Pixel-exact hover and routed clicks.
#include "ui/BitmapButton.h"

#include <cmath>

#include "runtime/ClassRegistry.h"
#include "runtime/Compositor.h"
#include "runtime/Stage.h"
#include "ui/Routing.h"

RT_REGISTER_CLASS("BitmapButton", BitmapButton);

BitmapButton::BitmapButton() {
    // The displayed size now, cut to whole pixels; a button with nothing drawn, or thinner
    // than a pixel, gets an empty snapshot and never lights up.
    int w = int(std::floor(width()));
    int h = int(std::floor(height()));
    m_snapshot = (w >= 1 && h >= 1) ? rt::Compositor::snapshot(*this, w, h) : rt::Image();
    addEventListener(rt::Events::MouseMove, [this](rt::Event& e) { onPointerMove(e); });
    addEventListener(rt::Events::MouseOut, [this](rt::Event& e) { onPointerOut(e); });
    addEventListener(rt::Events::Click, [this](rt::Event& e) { clickButton(e); });
    gotoAndStop(1);
}

bool BitmapButton::isOn(rt::Point local) const {
    // floor, not truncation: a point just left of or above the origin is outside the image.
    uint32_t v = m_snapshot.pixel(int(std::floor(local.x)), int(std::floor(local.y)));
    // Our images keep straight colour: a fully transparent pixel may still carry colour
    // bits, and reads as 0 here, as it does on a display with premultiplied pixels.
    if (rt::Image::alphaOf(v) == 0) v = 0;
    return v > THRESHOLD;
}

void BitmapButton::onPointerMove(rt::Event& e) {
    bool on = isOn(globalToLocal(e.stagePoint));
    // The hand belongs to the button: the stage shows it while the pointer is over a clip
    // that asks for it, so it also goes when the pointer leaves the button.
    setUseHandCursor(on);
    if (rt::Stage* s = stage()) s->setCursor(s->cursor());
    gotoAndStop(on || stop2 ? 2 : 1);
}

void BitmapButton::onPointerOut(rt::Event&) {
    setUseHandCursor(false);
    gotoAndStop(stop2 ? 2 : 1);
}

void BitmapButton::clickButton(rt::Event& e) {
    // The button's own name, never the name of a child of it that was under the pointer;
    // the snapshot does not filter clicks.
    ui::Routing::route(e, name());
}

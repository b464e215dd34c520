// Pointer Events listeners (the html5 API of our toolchain has none) and the mapping from
// page pixels to stage units. One pointer is followed at a time: the first that goes down
// owns the press until it goes up or is cancelled, so a second finger cannot split a drag.
#include "platform/web/WebPointer.h"

#include <emscripten.h>

namespace {
web::WebPointer* g_pointer = nullptr;
}

extern "C" {
EMSCRIPTEN_KEEPALIVE void nest_pointer_event(int kind, double x, double y) {
    if (g_pointer) g_pointer->deliver(web::PointerKind(kind), x, y);
}
EMSCRIPTEN_KEEPALIVE void nest_pointer_gesture() {
    if (g_pointer) g_pointer->gesture();
}
}

// Listeners on the visible canvas. Positions are mapped through the canvas's box on the
// page to stage units. A press captures the pointer so its release arrives even outside the
// canvas; a cancel (the browser took the touch) is delivered as a release where the pointer was.
// Activating gestures (the events browsers accept for starting sound) are passed on from
// inside the handler, where starting audio is allowed.
EM_JS(void, nest_pointer_install, (int w, int h), {
    var canvas = Module['nest'].canvas;
    var owner = -1;
    var last = { x: 0, y: 0 };
    var toStage = function(e) {
        var r = canvas.getBoundingClientRect();
        var x = r.width > 0 ? (e.clientX - r.left) * w / r.width : 0;
        var y = r.height > 0 ? (e.clientY - r.top) * h / r.height : 0;
        last = { x: x, y: y };
        return last;
    };
    var send = function(kind, p) { Module['_nest_pointer_event'](kind, p.x, p.y); };
    var gesture = function() { Module['_nest_pointer_gesture'](); };
    canvas.style.touchAction = 'none';
    canvas.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        // The prevented default would also have given the canvas the focus: a click or a tap
        // on the game hands it the keys, as the keyboard's Tab does.
        if (document.activeElement !== canvas) canvas.focus({ preventScroll: true });
        if (e.pointerType === 'mouse') gesture();
        if (owner !== -1 && owner !== e.pointerId) return;
        if (e.button !== undefined && e.button > 0) return;
        owner = e.pointerId;
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        var p = toStage(e);
        send(0, p);
        send(1, p);
    });
    canvas.addEventListener('pointermove', function(e) {
        if (owner !== -1 && owner !== e.pointerId) return;
        if (owner === -1 && e.pointerType !== 'mouse') return;
        var list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
        if (list.length === 0) list = [e];
        for (var i = 0; i < list.length; ++i) send(0, toStage(list[i]));
    });
    var end = function(e, cancelled) {
        if (e.pointerType !== 'mouse') gesture();
        if (owner !== e.pointerId) return;
        owner = -1;
        send(2, cancelled ? last : toStage(e));
    };
    canvas.addEventListener('pointerup', function(e) { e.preventDefault(); end(e, false); });
    canvas.addEventListener('pointercancel', function(e) { end(e, true); });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    document.addEventListener('keydown', function() { gesture(); });
    var still = function(e) { if (e.target === canvas) e.preventDefault(); };
    document.addEventListener('touchmove', still, { passive: false });
    document.addEventListener('gesturestart', function(e) { e.preventDefault(); });
    document.addEventListener('dblclick', function(e) { e.preventDefault(); });
});

namespace web {

WebPointer::WebPointer(int stageWidth, int stageHeight, Sink sink, GestureSink onGesture)
    : m_sink(std::move(sink)), m_onGesture(std::move(onGesture)) {
    g_pointer = this;
    nest_pointer_install(stageWidth, stageHeight);
}

WebPointer::~WebPointer() {
    if (g_pointer == this) g_pointer = nullptr;
}

void WebPointer::deliver(PointerKind kind, double x, double y) {
    if (m_sink) m_sink(kind, x, y);
}

void WebPointer::gesture() {
    // Every gesture is passed on: a browser may refuse the first (a touch that began as a
    // scroll), and resuming an already running context costs nothing.
    if (m_onGesture) m_onGesture();
}

}  // namespace web

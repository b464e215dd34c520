// The stage frame into the page: conversion of the changed rectangles from 0xAARRGGBB words
// to canvas bytes, putImageData into the stage canvas, and the scaled copy on screen.
#include "platform/web/WebDisplay.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>

// Makes the stage canvas and fits the visible canvas (id "stage") into the window: the
// largest 4:3 box, centred; its backing store is the box times devicePixelRatio, so the
// scaled stage is drawn with the screen's real pixels. Refits on resize and on a change of
// the pixel ratio (browser zoom, moving to another screen).
EM_JS(void, nest_display_init, (int w, int h), {
    var page = Module['nest'];
    var shown = page.canvas;
    var stage = document.createElement('canvas');
    stage.width = w;
    stage.height = h;
    var d = { stage: stage, stageCtx: stage.getContext('2d'), shown: shown, ctx: shown.getContext('2d', { alpha: false }), drawn: false };
    Module['nestDisplay'] = d;
    d.redraw = function() {
        if (!d.drawn) return;
        d.ctx.imageSmoothingEnabled = true;
        d.ctx.imageSmoothingQuality = 'high';
        d.ctx.drawImage(d.stage, 0, 0, d.shown.width, d.shown.height);
    };
    d.fit = function() {
        var vw = window.innerWidth, vh = window.innerHeight;
        var cw = Math.min(vw, vh * w / h), ch = cw * h / w;
        var dpr = window.devicePixelRatio || 1;
        shown.style.width = cw + 'px';
        shown.style.height = ch + 'px';
        shown.style.left = ((vw - cw) / 2) + 'px';
        shown.style.top = ((vh - ch) / 2) + 'px';
        // Without a bar beside or below the game, the options button tucks into the very
        // corner at a smaller size, below the round sound button and more games' pill.
        var options = document.getElementById('options');
        if (options) options.classList.toggle('tucked', Math.max(vw - cw, vh - ch) / 2 < 56);
        var bw = Math.max(1, Math.round(cw * dpr)), bh = Math.max(1, Math.round(ch * dpr));
        if (shown.width !== bw || shown.height !== bh) {
            shown.width = bw;
            shown.height = bh;
        }
        d.redraw();
    };
    var watchRatio = function() {
        var q = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        var once = function() { q.removeEventListener('change', once); d.fit(); watchRatio(); };
        q.addEventListener('change', once);
    };
    window.addEventListener('resize', d.fit);
    watchRatio();
    d.fit();
});

// Copies the changed rectangles of the byte frame into the stage canvas, then the whole
// stage onto the screen. The first frame drawn is marked for the start-up measurement.
EM_JS(void, nest_display_put, (const uint8_t* rgba, int w, int h, const int* rects, int count), {
    var d = Module['nestDisplay'];
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
    var img = new ImageData(bytes, w, h);
    for (var i = 0; i < count; ++i) {
        var r = (rects >> 2) + i * 4;
        d.stageCtx.putImageData(img, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
    if (!d.drawn) {
        d.drawn = true;
        performance.mark('nest-first-frame');
    }
    d.redraw();
});

EM_JS(void, nest_display_cursor, (int hand), {
    Module['nest'].canvas.style.cursor = hand ? 'pointer' : 'default';
});

namespace web {

WebDisplay::WebDisplay(int stageWidth, int stageHeight)
    : m_width(stageWidth), m_height(stageHeight), m_rgba(size_t(stageWidth) * size_t(stageHeight) * 4, 0) {
    nest_display_init(stageWidth, stageHeight);
}

void WebDisplay::present(const rt::Image& frame, const std::vector<rt::Rect>& dirty) {
    if (frame.width != m_width || frame.height != m_height) return;
    std::vector<int> rects;
    rects.reserve(dirty.size() * 4);
    for (const rt::Rect& r : dirty) {
        // Whole pixels that cover the rectangle, inside the frame.
        int x0 = std::max(0, int(std::floor(r.x))), y0 = std::max(0, int(std::floor(r.y)));
        int x1 = std::min(m_width, int(std::ceil(r.right()))), y1 = std::min(m_height, int(std::ceil(r.bottom())));
        if (x1 <= x0 || y1 <= y0) continue;
        for (int y = y0; y < y1; ++y) {
            const uint32_t* src = frame.pixels.data() + size_t(y) * size_t(m_width) + size_t(x0);
            uint8_t* dst = m_rgba.data() + (size_t(y) * size_t(m_width) + size_t(x0)) * 4;
            for (int x = x0; x < x1; ++x, ++src, dst += 4) {
                uint32_t v = *src;
                dst[0] = uint8_t(v >> 16);
                dst[1] = uint8_t(v >> 8);
                dst[2] = uint8_t(v);
                dst[3] = uint8_t(v >> 24);
            }
        }
        rects.insert(rects.end(), {x0, y0, x1 - x0, y1 - y0});
    }
    if (rects.empty() && m_presented > 0) return;
    if (rects.empty()) rects = {0, 0, 0, 0};  // the first frame is marked even when nothing changed
    nest_display_put(m_rgba.data(), m_width, m_height, rects.data(), int(rects.size() / 4));
    ++m_presented;
}

void WebDisplay::setCursor(rt::Cursor cursor) {
    if (cursor == m_cursor) return;
    m_cursor = cursor;
    nest_display_cursor(cursor == rt::Cursor::Hand ? 1 : 0);
}

}  // namespace web

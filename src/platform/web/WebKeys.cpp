// The page's keydown listener and the mapping from the browser's key names.
#include "platform/web/WebKeys.h"

#include <emscripten.h>

namespace {
web::WebKeys* g_keys = nullptr;
}

extern "C" {
EMSCRIPTEN_KEEPALIVE void nest_key_event(int key, int shift) {
    if (g_keys) g_keys->deliver(key, shift != 0);
}
EMSCRIPTEN_KEEPALIVE void nest_keys_away() {
    if (g_keys) g_keys->wentAway();
}
}

// The numbers are rt::Key's, in its order. Held keys repeat in the browser: a held arrow
// goes on (a carried tool keeps moving), a held Tab, Enter or Space is one press. On the
// canvas the game's keys are the game's alone: the page neither scrolls nor moves its focus
// away on Tab; Escape hands the keys back to the page, on its options button (or nowhere).
EM_JS(void, nest_keys_install, (), {
    var codes = { 'Tab': 0, 'Enter': 1, ' ': 2, 'ArrowLeft': 4, 'ArrowRight': 5, 'ArrowUp': 6, 'ArrowDown': 7 };
    document.addEventListener('keydown', function(e) {
        if (e.altKey || e.ctrlKey || e.metaKey) return;
        var t = e.target;
        if (t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.tagName === 'SELECT' || t.tagName === 'BUTTON')) return;
        var onCanvas = t && t.id === 'stage';
        if (e.key === 'Escape' && onCanvas) {
            var options = document.getElementById('options');
            if (options && !options.hidden) options.focus(); else t.blur();
            return;
        }
        var code = codes[e.key];
        if (code === undefined) return;
        if (onCanvas || (code !== 0 && t === document.body)) e.preventDefault();
        if (e.repeat && code < 4) return;
        Module['_nest_key_event'](code, e.shiftKey ? 1 : 0);
    });
    var canvas = document.getElementById('stage');
    if (canvas) canvas.addEventListener('blur', function() { Module['_nest_keys_away'](); });
});

namespace web {

WebKeys::WebKeys(Sink sink, std::function<void()> away) : m_sink(std::move(sink)), m_away(std::move(away)) {
    g_keys = this;
    nest_keys_install();
}

WebKeys::~WebKeys() {
    if (g_keys == this) g_keys = nullptr;
}

void WebKeys::deliver(int key, bool shift) {
    if (key < int(rt::Key::Tab) || key > int(rt::Key::Down) || key == int(rt::Key::Escape) || !m_sink) return;
    m_sink(rt::KeyPress{rt::Key(key), rt::Key(key) == rt::Key::Tab && shift});
}

void WebKeys::wentAway() {
    if (m_away) m_away();
}

}  // namespace web

// Page lifecycle listeners and what the page script has prepared (see web/index.html).
#include "platform/web/WebPage.h"

#include <cstdio>
#include <cstdlib>

#include <emscripten.h>

namespace {
// The page's listeners are never removed, so they reach the object through this pointer, and
// events that come while it is null are dropped.
web::WebPage* g_page = nullptr;
}

extern "C" {
EMSCRIPTEN_KEEPALIVE void nest_page_visibility(int hidden) {
    if (g_page) g_page->visibilityChanged(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void nest_page_left() {
    if (g_page) g_page->left();
}
}

// pagehide is the event a browser still delivers when a tab is closed or sent to the
// back/forward cache; visibilitychange to hidden also comes first on phones, where the
// page may never return.
// A phone held upright shows the page's hint to turn it; the game waits beneath, as it does
// while the page is hidden.
EM_JS(void, nest_page_install, (), {
    var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
    Module['nestAway'] = function() { return document.visibilityState === 'hidden' || upright.matches; };
    var tell = function() { Module['_nest_page_visibility'](Module['nestAway']() ? 1 : 0); };
    document.addEventListener('visibilitychange', tell);
    upright.addEventListener('change', tell);
    window.addEventListener('pagehide', function() { Module['_nest_page_left'](); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) tell(); });
});

// Answers by number: 0 debug, 1 away, 3 the sound option, with -1 when the page offers none; any
// other number asks whether settings are present. Number 1 calls nestAway, which nest_page_install
// must have set up first.
EM_JS(int, nest_page_flag, (int which), {
    if (which === 0) return Module['nest'].debug ? 1 : 0;
    if (which === 1) return Module['nestAway']() ? 1 : 0;
    if (which === 3) return Module['nest'].soundOption ? Module['nest'].soundOption() : -1;
    return Module['nest'].settings === undefined ? 0 : 1;
});

EM_JS(char*, nest_page_options, (), {
    var text = Module['nest'].optionsText ? Module['nest'].optionsText() : "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Missing and empty settings both come out as an empty text here; flag 2 is what tells them apart.
EM_JS(char*, nest_page_settings, (), {
    var text = Module['nest'].settings || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Failures and notices share the one box, so the later message replaces the earlier; only a
// failure is also logged to the console.
EM_JS(void, nest_page_message, (const char* message, int failure), {
    var text = UTF8ToString(message);
    if (failure) console.error(text);
    var box = document.getElementById('failure');
    if (box) {
        // Set as textContent, so any markup in the message shows as plain characters.
        box.textContent = text;
        box.hidden = false;
    }
});

EM_JS(void, nest_page_status, (const char* message), {
    var text = UTF8ToString(message);
    console.warn(text);
    var box = document.getElementById('notice');
    if (box) {
        box.textContent = text;
        box.hidden = false;
    }
});

// Uses the same box as nest_page_status but logs nothing, so a report replaces a status on show
// and the other way round.
EM_JS(void, nest_page_report, (const char* message), {
    var box = document.getElementById('notice');
    if (box) {
        box.textContent = UTF8ToString(message);
        box.hidden = false;
    }
});

// Clears the box only while it still shows this very message, so ending one status does not wipe a
// newer status or report that has taken its place.
EM_JS(void, nest_page_status_clear, (const char* message), {
    var box = document.getElementById('notice');
    if (box && box.textContent === UTF8ToString(message)) {
        box.textContent = "";
        box.hidden = true;
    }
});

namespace web {

WebPage::WebPage() {
    // Set before the listeners go in, so that the first event already finds the object.
    g_page = this;
    nest_page_install();
}

WebPage::~WebPage() {
    // If a newer WebPage has taken the pointer, destroying the older one must not cut the newer
    // one off from its events.
    if (g_page == this) g_page = nullptr;
}

bool WebPage::debug() const { return nest_page_flag(0) != 0; }
std::string WebPage::optionsText() const {
    // The page side allocates the text with _malloc, so it is copied and then freed here; without
    // the free each call would leak it.
    char* text = nest_page_options();
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

int WebPage::soundOption() const { return nest_page_flag(3); }
bool WebPage::hidden() const { return nest_page_flag(1) != 0; }

std::optional<std::string> WebPage::settingsText() const {
    // No value means the page has no settings at all, while an empty string means it has them but
    // they are empty.
    if (!nest_page_flag(2)) return std::nullopt;
    char* text = nest_page_settings();
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

void WebPage::showFailure(const std::string& message) { nest_page_message(message.c_str(), 1); }
void WebPage::showNotice(const std::string& message) { nest_page_message(message.c_str(), 0); }
void WebPage::showStatus(const std::string& message) { nest_page_status(message.c_str()); }
void WebPage::clearStatus(const std::string& message) { nest_page_status_clear(message.c_str()); }
void WebPage::showReport(const std::string& line) { nest_page_report(line.c_str()); }

void WebPage::visibilityChanged(bool hidden) {
    // The handler may be unset, and calling an empty std::function would throw, so the event is
    // then ignored.
    if (m_visibility) m_visibility(hidden);
}

void WebPage::left() {
    if (m_leave) m_leave();
}

}  // namespace web

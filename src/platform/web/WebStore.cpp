// localStorage behind the store port. Every access is guarded: merely touching
// window.localStorage throws where storage is refused.
#include "platform/web/WebStore.h"
#include "platform/web/OwnedText.h"

#include <cstdlib>

#include <emscripten.h>

EM_JS(char*, nest_store_read, (const char* name), {
    var text = null;
    try { text = window.localStorage.getItem(UTF8ToString(name)); } catch (e) { text = null; }
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// 1 written; 2 the storage is full; 3 the browser refuses this page its storage; 0 any
// other refusal.
EM_JS(int, nest_store_write, (const char* name, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        var kind = e && e.name;
        if (kind === 'QuotaExceededError' || kind === 'NS_ERROR_DOM_QUOTA_REACHED' || (e && (e.code === 22 || e.code === 1014)))
            return 2;
        if (kind === 'SecurityError') return 3;
        return 0;
    }
});

// Copies the record to the first free "NAME.unreadable-N"; the original stays until the
// game writes what it could read over it, so some record is there at every moment. When
// the copy cannot be made (the storage is full: a damaged record larger than half the
// quota never fits twice) it answers "" and the original stays where it is, untouched.
EM_JS(char*, nest_store_quarantine, (const char* name), {
    var key = UTF8ToString(name);
    var kept = "";
    try {
        var s = window.localStorage;
        var text = s.getItem(key);
        if (text !== null) {
            var n = 1;
            while (s.getItem(key + '.unreadable-' + n) !== null) ++n;
            s.setItem(key + '.unreadable-' + n, text);
            if (s.getItem(key + '.unreadable-' + n) === text) kept = key + '.unreadable-' + n;
        }
    } catch (e) {}
    var size = lengthBytesUTF8(kept) + 1;
    var out = _malloc(size);
    stringToUTF8(kept, out, size);
    return out;
});

// The page's hold on the save (see web/index.html, which asks for it as it loads, so that
// the answer is in when the program opens the record): Module.nestClaim.state is 0 while
// the answer is out, 1 held, 2 held by another page, and mode says how it was asked for.
EM_JS(void, nest_store_claim_start, (const char* name), {
    Module['nestClaim'] = Module['nest'].claimSave(UTF8ToString(name));
});

EM_JS(int, nest_store_claim_state, (), {
    var claim = Module['nestClaim'];
    if (!claim) return 1;
    // Without locks the hold can be lost while the page sleeps: checked before it counts.
    if (claim.state === 1 && claim.mode === 'storage' && claim.mine && !claim.mine()) claim.state = 2;
    return claim.state;
});

namespace web {

WebStore::WebStore(const std::string& recordName) { nest_store_claim_start(recordName.c_str()); }

bool WebStore::claimSettled() const { return nest_store_claim_state() != 0; }

bool WebStore::claim(const std::string&) { return nest_store_claim_state() != 2; }

std::optional<std::string> WebStore::read(const std::string& name) {
    char* text = nest_store_read(name.c_str());
    if (!text) return std::nullopt;
    return ownedText(text);
}

bool WebStore::write(const std::string& name, const std::string& text) {
    if (nest_store_claim_state() == 2) {
        m_lastWrite = 4;  // this page's hold went to another one while it slept
        return false;
    }
    m_lastWrite = nest_store_write(name.c_str(), text.c_str());
    return m_lastWrite == 1;
}

std::string WebStore::whyNotWritten(const std::string&) {
    switch (m_lastWrite) {
    case 1: return {};
    case 2: return "this browser's storage for the game is full";
    case 3: return "this browser does not let the page keep data";
    case 4: return "the album was opened in another window, which saves it now";
    default: return "this browser's storage refused it";
    }
}

std::string WebStore::quarantine(const std::string& name) { return ownedText(nest_store_quarantine(name.c_str())); }

std::string WebStore::whereIs(const std::string& name) { return "in this browser's storage under the key \"" + name + "\""; }

}  // namespace web

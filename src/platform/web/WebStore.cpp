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

// The page's hold on the save, asked for as the program starts: Module.nestClaim.state is
// 0 while the answer is out, 1 held, 2 held by another page. With Web Locks the lock is
// asked for without waiting and kept for the page's life (the system lets go of it when
// the page goes). Without them, the page writes its id under "KEY.writer" and looks again
// a moment later: a page that holds the save answers every such claim through the storage
// event by writing its own id back, and a claim nobody answers (the holder has gone)
// stands. A page that finds another id there later, as when it returns from the
// back/forward cache, has lost its hold and writes nothing more.
EM_JS(void, nest_store_claim_start, (const char* name), {
    var key = UTF8ToString(name);
    var claim = Module['nestClaim'] = { state: 0, mode: "" };
    var settle = function(state) { if (claim.state === 0) claim.state = state; };
    var byStorage = function() {
        claim.mode = 'storage';
        var s = null;
        try { s = window.localStorage; } catch (e) {}
        if (!s) { settle(1); return; }  // no storage: nothing to keep apart
        var writerKey = key + '.writer';
        var me = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
        claim.mine = function() { try { return s.getItem(writerKey) === me; } catch (e) { return false; } };
        window.addEventListener('storage', function(e) {
            if (e.key === writerKey && claim.state === 1 && e.newValue !== me) {
                try { s.setItem(writerKey, me); } catch (x) {}
            }
        });
        try { s.setItem(writerKey, me); } catch (e) { settle(1); return; }
        setTimeout(function() { settle(claim.mine() ? 1 : 2); }, 400);
    };
    try {
        if (navigator.locks && typeof navigator.locks.request === 'function') {
            claim.mode = 'lock';
            navigator.locks.request('nestmum2 save ' + key, { ifAvailable: true }, function(lock) {
                if (!lock) { settle(2); return; }
                settle(1);
                return new Promise(function() {});
            }).catch(function() { if (claim.state === 0) byStorage(); });
        } else {
            byStorage();
        }
    } catch (e) {
        byStorage();
    }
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

// Pointer bindings of clips, declared once with their options, for screens, popups, the rows
// of the central routing and the small clips that arm themselves (logos, advert boxes, the
// mute button). A binding has a key (ListenerKey): bound twice it is one binding, and it is
// removed by its key. What a binding does besides its handler, in this order:
//   - the hand cursor (a BitmapButton keeps its own over its drawn pixels for clicks);
//   - with Hover, a plain two-frame clip shows frame 2 while the pointer is over it;
//   - on its event (the click, or the press with Press) it asks its guard, when it has one:
//     refused, nothing happens, not even the sound;
//   - with Once, it acts the first time only (buttons that leave the screen, or open a popup
//     that must not come twice);
//   - the click sound, unless Silent;
//   - the handler.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/Event.h"
#include "runtime/ListenerKey.h"
#include "runtime/MovieClip.h"

namespace ui {

// The options of a binding, combined with |: bind(oDone, &Step::onDone, ui::Hover | ui::Once).
enum class Opt : unsigned { Hover = 1, Silent = 2, Once = 4, Press = 8 };
struct Options {
    unsigned bits = 0;
    constexpr Options() = default;
    constexpr Options(Opt o) : bits(unsigned(o)) {}                         // NOLINT: an option is a set of one
    constexpr bool has(Opt o) const { return (bits & unsigned(o)) != 0; }
    constexpr Options operator|(Options other) const { Options r; r.bits = bits | other.bits; return r; }
};
constexpr Options operator|(Opt a, Opt b) { return Options(a) | Options(b); }
inline constexpr Opt Hover = Opt::Hover;     // frame 2 while the pointer is over it
inline constexpr Opt Silent = Opt::Silent;   // no click sound
inline constexpr Opt Once = Opt::Once;       // acts the first time only
inline constexpr Opt Press = Opt::Press;     // on the press (a tool taken up, a logo that opens its page as the pointer goes down)

// What a bound clip heard: the event, the clip it was bound on and the digits of its name.
struct Clicked {
    rt::Event& event;
    rt::MovieClip& clip;
    int index = 0;
};
using Handler = std::function<void(const Clicked&)>;
using Guard = std::function<bool(const Clicked&)>;

// The click sound every binding plays unless Silent; the game installs it (the sound and its
// volume are the game's, above this layer). Nothing plays while none is installed.
inline void (*clickSound)() = nullptr;
void playClickSound();

void bind(rt::MovieClip* clip, const rt::ListenerKey& key, Handler handler, Options options = {}, Guard guard = {});
void unbind(rt::MovieClip* clip, const rt::ListenerKey& key);   // the click or press bound under the key
// The whole path of a binding's event: guard, once, sound, handler; the rows of the central
// routing take the same path over their own click.
template <class Click>
std::function<void(const Click&)> withOptions(std::function<void(const Click&)> handler, Options options,
                                              std::function<bool(const Click&)> guard = {}) {
    // One flag per binding: bound again under its key, the first binding and its flag stay.
    auto acted = options.has(Opt::Once) ? std::make_shared<bool>(false) : nullptr;
    const bool sound = !options.has(Opt::Silent);
    return [handler = std::move(handler), guard = std::move(guard), acted, sound](const Click& c) {
        if (guard && !guard(c)) return;
        if (acted) {
            if (*acted) return;
            *acted = true;
        }
        if (sound) playClickSound();
        handler(c);
    };
}
void hover(rt::MovieClip* clip);              // frame 2 while the pointer is over it, frame 1 after
bool isBound(const rt::MovieClip& clip);      // takes a bound click or press now (BitmapButtons always do)

// A library clip made by code (a popup, a tool), named; null and said when the library has no
// such symbol.
std::unique_ptr<rt::MovieClip> makeClip(const std::string& symbol, const std::string& instanceName);

// The digits of an instance name as one number ("oEye5" gives 5, no digits 0), and the name
// without them, the key of the central routing ("oEye").
int indexOf(const std::string& instanceName);
std::string keyOf(const std::string& instanceName);

}  // namespace ui

// Key names as scripts and dumps write them.
#include "values/Key.h"

namespace rt {

namespace {
struct Named { Key key; const char* name; };
const Named kNames[] = {{Key::Tab, "Tab"},   {Key::Enter, "Enter"}, {Key::Space, "Space"},
                        {Key::Escape, "Escape"}, {Key::Left, "Left"}, {Key::Right, "Right"},
                        {Key::Up, "Up"},     {Key::Down, "Down"}};
}  // namespace

std::string keyName(KeyPress k) {
    for (const Named& n : kNames)
        if (n.key == k.key) return std::string(k.shift ? "Shift+" : "") + n.name;
    return "?";
}

std::optional<KeyPress> keyFromName(const std::string& name) {
    for (const Named& n : kNames) {
        if (name == n.name) return KeyPress{n.key, false};
        // Shift is told only where it changes what the key does.
        if (n.key == Key::Tab && name == std::string("Shift+") + n.name) return KeyPress{n.key, true};
    }
    return std::nullopt;
}

}  // namespace rt

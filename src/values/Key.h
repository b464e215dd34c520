// The keys the game hears, by name: the ones that move and press a focus, and Escape. A
// front end turns its own key codes into these; every other key stays with the front end.
#pragma once
#include <optional>
#include <string>

namespace rt {

enum class Key { Tab, Enter, Space, Escape, Left, Right, Up, Down };

struct KeyPress {
    Key key = Key::Escape;
    bool shift = false;                                  // Shift+Tab moves backwards

    bool operator==(const KeyPress&) const = default;
};

// "Tab", "Shift+Tab", "Enter", "Space", "Escape", "Left", "Right", "Up", "Down".
std::string keyName(KeyPress k);
std::optional<KeyPress> keyFromName(const std::string& name);  // nullopt for any other text

}  // namespace rt

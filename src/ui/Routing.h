// The central routing of button clicks: every BitmapButton's click arrives here with the
// button's instance name; its key (the name without digits) picks a row, and a row that
// needs it reads the index (the digits). A row carries the options of a binding (click sound
// unless Silent, Once, a guard). A screen adds its rows while it lives (Screen::route) and
// they go with it; rows of no screen are added once, at static initialisation.
// When two live screens have a row for a key, the newest screen's answers. The game lists
// the keys it routes (`admits`); a row for another key is refused and said.
#pragma once
#include <functional>
#include <string>

#include "runtime/Event.h"
#include "ui/Binding.h"

namespace ui {

struct RoutedClick {
    rt::Event& event;          // the click, as the button received it
    std::string name;          // instance name of the button ("oEye5")
    std::string key;           // the name without its digits ("oEye")
    int index = 0;             // the digits as a number (5); 0 without digits
};

class Routing {
public:
    using Row = std::function<void(const RoutedClick&)>;
    using RowGuard = std::function<bool(const RoutedClick&)>;
    Routing() = delete;

    static inline bool (*admits)(const std::string& key) = nullptr;   // the game's routed keys; all when unset

    // A row of a screen (owner) or of none (nullptr: one per key, a second is refused).
    // False, and said, for a key outside the game's list or a second row of none.
    static bool add(const std::string& key, Row row, Options options = {}, const void* owner = nullptr,
                    RowGuard guard = {});
    static void removeRowsOf(const void* owner);
    static bool has(const std::string& key);
    // Runs the row of the instance name's key; false when the key has none.
    static bool route(rt::Event& e, const std::string& instanceName);

    // Puts a test's row in place of a key's answering row (an empty row removes it); returns
    // the one it replaces, so that the test can put it back.
    static Row swapRowForTest(const std::string& key, Row row);
};

}  // namespace ui

// The central routing of button clicks: every BitmapButton's click arrives here with the
// button's instance name; its key (the name without digits) picks one row, and a row that
// needs it reads the index (the digits). Each screen adds its own rows from its own .cpp
// at static initialisation, so adding a screen never touches another screen's rows:
//
//     static const ButtonRoutes::Rows s_rows{
//         {"oTab", [](const ButtonClick& c) { GameStep1::GetInstance()->gantiTab(c.index); }},
//     };
//
// A key without a row does nothing. keys() lists every key the game routes, with the
// screen that holds its row; a row for a key outside that list is refused on stderr.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace rt {
struct Event;
}

struct ButtonClick {
    rt::Event& event;          // the click, as the button received it
    std::string name;          // instance name of the button ("oEye5")
    std::string key;           // the name without its digits ("oEye")
    int index = 0;             // the digits as a number (5); 0 without digits
};

class ButtonRoutes {
public:
    using Row = std::function<void(const ButtonClick&)>;
    struct KeyInfo {
        const char* key;
        const char* screen;    // window whose layout holds the buttons
    };

    ButtonRoutes() = delete;

    static bool add(const std::string& key, Row row);     // false (said on stderr) for an unknown key or a second row
    static bool has(const std::string& key);
    // Runs the row of the instance name's key; false when the key has none.
    static bool route(rt::Event& e, const std::string& instanceName);
    static const std::vector<KeyInfo>& keys();           // every routed key of the game
    static bool isKnownKey(const std::string& key);

    // Registers a screen's rows at static initialisation.
    struct Rows {
        Rows(std::initializer_list<std::pair<const char*, Row>> rows) {
            for (auto& [key, row] : rows) add(key, row);
        }
    };

    // The click sound of most rows: "SOUNDCLICK", DataGame::CLICKSOUND at DataGame::CLICKVOL.
    static void playClick();

    // Puts a test's row in place of a key's row (an empty row removes it); returns the one
    // it replaces, so that the test can put it back.
    static Row swapRowForTest(const std::string& key, Row row);
};

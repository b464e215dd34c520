// The game's side of the central routing (ui::Routing): the list of every key the game
// routes, with the screen that holds its row, and the click sound every binding plays.
// Screens add their rows while they live (Screen::route); the shell's own rows, which reach
// no screen, are added at static initialisation (Rows). A row for a key outside the list is
// refused and said.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/Routing.h"

using ButtonClick = ui::RoutedClick;

class ButtonRoutes {
public:
    using Row = ui::Routing::Row;
    struct KeyInfo {
        const char* key;
        const char* screen;    // window whose layout holds the buttons
    };

    ButtonRoutes() = delete;

    static const std::vector<KeyInfo>& keys();           // every routed key of the game
    static bool isKnownKey(const std::string& key);

    // The click sound of every binding: "SOUNDCLICK", DataGame::CLICKSOUND at DataGame::CLICKVOL.
    static void playClick();

    // Rows that reach no screen, registered at static initialisation, with their options.
    struct StaticRow {
        const char* key;
        Row row;
        ui::Options options = {};
        ui::Routing::RowGuard guard = {};
    };
    struct Rows {
        Rows(std::initializer_list<StaticRow> rows);
    };

    static bool add(const std::string& key, Row row) { return ui::Routing::add(key, std::move(row)); }
    static bool has(const std::string& key) { return ui::Routing::has(key); }
    static bool route(rt::Event& e, const std::string& instanceName) { return ui::Routing::route(e, instanceName); }
    static Row swapRowForTest(const std::string& key, Row row) { return ui::Routing::swapRowForTest(key, std::move(row)); }
};

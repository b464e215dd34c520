// Parsing of the program's flags; errors are collected for a clear message.
#include "app/CommandLine.h"

#include "app/Paths.h"
#include "app/Settings.h"
#include "runtime/MessageText.h"

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
// The folder as this player has it, or the rule that finds it when no home is known.
std::string displayedPath(const std::string& found, const char* rule) {
    return found.empty() ? std::string(rule) : rt::MessageText::shown(found, 200);
}
}  // namespace

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine c;
    // A flag where a value belongs is the value left out (a file named so is reachable as
    // ./--name); taking it as the value would blame the flag after it instead. An empty value
    // (an unset variable in a script's command) would fall back to the player's own save
    // folder or the default pack without a word.
    auto isFlag = [](const std::string& s) {
        for (const char* f : {"--headless", "--help", "-h", "--list-assets", "--script", "--save-dir", "--settings",
                              "--assets", "--frames", "--seed"})
            if (s == f) return true;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || isFlag(argv[i + 1])) { c.errors.push_back(a + " needs a value"); return false; }
            if (!*argv[i + 1]) { c.errors.push_back(a + " needs a value, not an empty one"); ++i; return false; }
            out = argv[++i];
            return true;
        };
        if (a == "--headless") c.headless = true;
        else if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--list-assets") c.listAssets = true;
        else if (a == "--script") value(c.script);
        else if (a == "--save-dir") value(c.saveDir);
        else if (a == "--settings") value(c.settingsFile);
        else if (a == "--assets") value(c.assetDir);
        else if (a == "--frames") {
            std::string s;
            if (!value(s)) continue;
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(s.c_str(), &end, 10);
            // Beyond an int the count would wrap round to a negative or a small number.
            if (s.empty() || !end || *end || n < 0 || n > INT_MAX || errno == ERANGE)
                c.errors.push_back("--frames needs a whole number from 0 to " + std::to_string(INT_MAX) + ", not '" + rt::MessageText::shown(s) + "'");
            else c.frames = int(n);
        }
        else if (a == "--seed") {
            std::string s;
            if (!value(s)) continue;
            char* end = nullptr;
            errno = 0;
            unsigned long long n = std::strtoull(s.c_str(), &end, 10);
            // strtoull reads "-1" as the largest number and an overlong one as the largest too.
            if (s.empty() || !end || *end || s.find('-') != std::string::npos || errno == ERANGE)
                c.errors.push_back("--seed needs a whole number, not '" + rt::MessageText::shown(s) + "'");
            else c.seed = n;
        } else c.errors.push_back("unknown flag '" + rt::MessageText::shown(a) + "'");
    }
    if (c.headless && c.script.empty() && !c.help && !c.listAssets)
        c.errors.push_back("--headless needs --script FILE (the headless runner only plays scripts)");
    // Without --headless the window would open and the script go unplayed, without a word.
    if (!c.headless && !c.script.empty() && !c.help && !c.listAssets)
        c.errors.push_back("--script FILE is played by the headless runner: add --headless");
    return c;
}

std::string CommandLine::usage() {
    std::string u =
        "usage: nestmum2 [flags]\n"
        "  (no flags)            play the game in a window\n"
        "  --headless --script FILE\n"
        "                        run the game without a window, playing the script FILE\n"
        "  --save-dir DIR        keep the save file in DIR instead of the user data folder\n"
        "  --settings FILE       read settings from FILE instead of the user config folder\n"
        "  --seed N              seed of the random source (default 1)\n"
        "  --assets DIR          folder of the asset pack (default: assets/ next to the program)\n"
        "  --frames N            quit after N frames (smoke tests)\n"
        "  --list-assets         print the symbols and sounds of the asset pack as JSON\n"
        "  --help                show this text\n"
        "\n"
        "keys in the window:\n"
        "  Tab, Shift+Tab        move the ring over the buttons, row by row\n"
        "  arrow keys            move the ring the way they point, or the tool in the hand\n"
        "  Enter, Space          press the ringed button; pick up or put down the tool\n"
        "  F11, Alt+Enter        fullscreen on or off\n"
        "  Escape                leave fullscreen; in a window, ask whether to quit (Escape again: stay)\n"
        "\n"
        "settings file (JSON object; every key optional, a missing file means the defaults):\n"
        "  " + displayedPath(Settings::defaultPath(), "$XDG_CONFIG_HOME/nestmum2/settings.json") + "\n";
    const nlohmann::json defaults = Settings::defaultsJson();
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        std::string key = "  " + it.key();
        key.resize(std::max<size_t>(key.size() + 1, 24), ' ');
        // The publisher key is a credential of the installation, so its default is not shown.
        u += key + (it.key() == "analyticsPublisherKey" ? std::string("(the portal's key)") : it.value().dump()) + "\n";
    }
    u += "\nsave folder (the album and the unlocked steps, Nestmum2SO.json):\n"
         "  " + displayedPath(paths::userDataDir(), "$XDG_DATA_HOME/nestmum2") + "\n";
    return u;
}

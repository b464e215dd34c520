// The headless runner: plays a script of pointer input and ticks against the game without
// a window, and writes dumps (JSON of the windows, the state, the save, sounds and links)
// and screenshots. Scenario tests drive it in-process, line by line.
//
// Script lines (# starts a comment):
//   tick N              advance N ticks
//   move X Y | press X Y | release X Y
//                       pointer events in stage coordinates, dispatched in the next tick
//   key NAME            a key press (Tab, Shift+Tab, Enter, Space, Escape, Left, Right, Up,
//                       Down), dispatched in the next tick among the pointer events
//   click PATH          move to a point where the clip at PATH is hit, press and release
//                       there, then one tick passes in which the click is dispatched
//   until PATH N        tick until PATH exists (at most N ticks; an error after that)
//   dump FILE           write the dump as JSON
//   shot FILE           write a PNG of the stage
//   show SYMBOL         put a library clip on top of the stage (art sheets)
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "platform/headless/HeadlessSystem.h"
#include "values/Geometry.h"

namespace rt {
class DisplayObject;
class StorePort;
class AudioPort;
class DisplayPort;
}  // namespace rt

class HeadlessRunner {
public:
    struct Options {
        std::string saveDir;        // where the save file lives; empty: in memory only
        std::string assetDir;       // folder of the asset pack
        std::string settingsFile;
        uint64_t seed = 1;
        rt::DisplayPort* display = nullptr;  // drawn into (a window, for benchmarks); headless when none
    };
    static constexpr size_t MaxScriptBytes = size_t(1) << 20;  // the longest test script is a few kB

    explicit HeadlessRunner(Options options);
    ~HeadlessRunner();

    bool start(std::string* error);                           // loads assets and starts the game
    bool runLine(const std::string& line, std::string* error);  // one script line
    // Plays FILE, a regular file of at most MaxScriptBytes. Exit status: 0, or 1 with a
    // message on stderr.
    int runScript(const std::string& file);

    nlohmann::json dump();
    bool writeShot(const std::string& file, std::string* error);

    // Pieces for tests.
    GameSession& session() { return *m_session; }
    rt::HeadlessSystem& system() { return m_system; }
    rt::DisplayObject* find(const std::string& path);          // "Window.child.child"
    std::optional<rt::Point> hitPoint(rt::DisplayObject* object);  // a stage point where it takes the pointer
    bool click(const std::string& path, std::string* error);
    void ticks(int n);

private:
    Options m_options;
    rt::HeadlessSystem m_system;
    std::unique_ptr<rt::StorePort> m_store;
    std::unique_ptr<rt::AudioPort> m_audio;
    std::unique_ptr<rt::DisplayPort> m_display;
    std::unique_ptr<GameSession> m_session;
};

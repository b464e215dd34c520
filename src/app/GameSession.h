// One run of the game on a set of platform ports: the stage with its asset library, the
// save record, and the window manager as root clip. Every front end drives one session.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "runtime/Stage.h"

namespace rt {
class LocalStore;
}
class Main;

class GameSession {
public:
    explicit GameSession(rt::Platform platform, uint64_t seed = 1);
    ~GameSession();                                   // closes the session (flushes the record)

    // Reads the settings file (an empty path: the defaults) and puts it in force, with the
    // analytics identifiers. A named file that is missing or bad is said on stderr.
    static void applySettings(const std::string& file, bool required);

    // Loads library.pack and sounds.pack from a folder into the stage's library.
    bool loadAssets(const std::string& assetDir, std::string* error);
    void start();                                     // opens the record, attaches the window manager
    // Decodes the atlas pages of everything in the tree now, ahead of the first tick: the
    // desktop has it done while its window opens, so the first frame does not wait for them.
    void decodeFirstScreen();
    void tick() { m_stage.runFrame(); }
    void close();                                     // flushes the record; safe to call twice

    rt::Stage& stage() { return m_stage; }
    Main* main() { return m_main; }
    rt::LocalStore* record() { return m_record.get(); }
    uint64_t assetBytes() const { return m_assetBytes; }

private:
    rt::Stage m_stage;
    std::unique_ptr<rt::LocalStore> m_record;
    Main* m_main = nullptr;
    uint64_t m_assetBytes = 0;
    bool m_closed = false;
};

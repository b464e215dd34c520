// Holds the process's stderr for a scope: the sound library's back ends write their own
// lines there when there is no sound card (eight of them for one missing device), and the
// game says the same thing in one line of its own afterwards. The device opens beside the
// running game, so the game's own lines written meanwhile, from any thread, are kept aside
// and passed on when the scope ends; only the back ends' lines are dropped.
#pragma once

namespace rt {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    void passOnOwnLines();

    int m_saved = -1;  // the real stderr while held
    int m_held = -1;   // what was written meanwhile (a file in memory), or -1: thrown away
};

}  // namespace rt

// One line of a headless runner script, parsed: the command and its checked arguments, or
// the reason it is refused. Parsing touches nothing; the runner carries the command out.
// The grammar is the runner's (see HeadlessRunner.h); words the line echoes in its reason
// are masked and cut short.
#pragma once
#include <string>

class ScriptLine {
public:
    enum class Kind { Empty, Tick, Move, Press, Release, Key, Click, Until, Dump, Shot, Show, Invalid };

    static constexpr long long MaxTicks = 30LL * 60 * 60 * 24;   // a day of play: a typo cannot run for hours

    Kind kind = Kind::Empty;
    int ticks = 0;            // Tick, Until
    double x = 0, y = 0;      // Move, Press, Release
    std::string word;         // the PATH, FILE, SYMBOL or key NAME
    std::string error;        // why an Invalid line is refused

    static ScriptLine parse(const std::string& line);
};

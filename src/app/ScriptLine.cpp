// Words, numbers and the shape of each command.
#include "app/ScriptLine.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "runtime/MessageText.h"
#include "values/Key.h"

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A coordinate: a plain decimal number (no hex, no infinity, no nan).
bool parseCoordinate(const std::string& s, double& out) {
    // std::stod alone would also take "inf", "nan", "0x10" and leading blanks, so the characters
    // are checked first. An exponent such as 1e5 is refused too, since e is not in the set.
    if (s.empty() || s.size() > 32 || s.find_first_not_of("+-.0123456789") != std::string::npos) return false;
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // "1-2" passes the character check, but stod stops after the 1: used is 1, the size is 3,
        // and the word is refused.
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        // Reached by words without a digit, such as "." or "+-", for which stod throws.
        return false;
    }
}

bool parseTicks(const std::string& s, int& out) {
    // At most nine digits means stoll cannot overflow or throw, and a sign is refused because only
    // digits pass.
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    long long n = std::stoll(s);
    if (n > ScriptLine::MaxTicks) return false;
    out = int(n);
    return true;
}

}  // namespace

ScriptLine ScriptLine::parse(const std::string& raw) {
    ScriptLine l;
    // Without a '#', find gives npos and substr keeps the whole line. A '#' cuts even inside a
    // word: "dump a#b" names the file a.
    const std::vector<std::string> w = words(raw.substr(0, raw.find('#')));
    if (w.empty()) return l;
    const std::string& cmd = w[0];
    // Arguments parsed before the failure stay in the result: "move 5 q" is Invalid with x already
    // 5. Callers must look at kind first.
    auto invalid = [&](const std::string& why) {
        l.kind = Kind::Invalid;
        l.error = why;
        return l;
    };
    // The count is exact, so extra words are refused as well. It has to be tested before w[1] or
    // w[2] is read, which the || order below ensures.
    auto need = [&](size_t n) { return w.size() == n + 1; };
    if (cmd == "tick") {
        if (!need(1) || !parseTicks(w[1], l.ticks)) return invalid("tick needs a whole number of ticks (at most " + std::to_string(MaxTicks) + ")");
        l.kind = Kind::Tick;
        return l;
    }
    if (cmd == "move" || cmd == "press" || cmd == "release") {
        if (!need(2) || !parseCoordinate(w[1], l.x) || !parseCoordinate(w[2], l.y)) return invalid(cmd + " needs X Y, two numbers");
        l.kind = cmd == "move" ? Kind::Move : cmd == "press" ? Kind::Press : Kind::Release;
        return l;
    }
    if (cmd == "key") {
        // The name is only checked here and kept as text in word.
        if (!need(1) || !rt::keyFromName(w[1]))
            return invalid("key needs one of Tab, Shift+Tab, Enter, Space, Escape, Left, Right, Up, Down");
        l.kind = Kind::Key;
        l.word = w[1];
        return l;
    }
    if (cmd == "until") {
        if (!need(2) || !parseTicks(w[2], l.ticks)) return invalid("until needs PATH and a whole number of ticks");
        l.kind = Kind::Until;
        l.word = w[1];
        return l;
    }
    const struct {
        const char* name;
        Kind kind;
        const char* arg;
    } oneWord[] = {{"click", Kind::Click, "a PATH"}, {"dump", Kind::Dump, "a FILE"}, {"shot", Kind::Shot, "a FILE"},
                   {"show", Kind::Show, "a SYMBOL"}};
    for (const auto& c : oneWord)
        if (cmd == c.name) {
            if (!need(1)) return invalid(cmd + " needs " + c.arg);
            l.kind = c.kind;
            l.word = w[1];
            return l;
        }
    return invalid("unknown command '" + rt::MessageText::shown(cmd) + "'");
}

// The one channel of every message of the game and its loaders: a fault of the game's own
// data that must never end the game (a sound that is not in the library, a label a clip
// lacks), a file that cannot be read, a device that is missing. Each is said in one line and
// play goes on. Without a sink the line goes to stderr; a front end's sink can show it where
// the player looks as well, and a test can take the lines, so that an unexpected one fails it.
#pragma once
#include <functional>
#include <string>

namespace rt {

using ReportSink = std::function<void(const std::string& line)>;

inline constexpr const char* ReportPrefix = "nestmum2: ";  // what each line on stderr begins with

void report(const std::string& line);          // "nestmum2: LINE" on stderr, or to the sink
void reportEachLine(const std::string& text, const std::string& prefix = "");  // report(PREFIX + line) for every non-empty line of TEXT
ReportSink setReportSink(ReportSink sink);      // an empty sink restores stderr; returns the one it replaces
void reportToStderr(const std::string& line);  // what report() does without a sink, for a sink that adds to it

}  // namespace rt

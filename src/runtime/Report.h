// Faults of the game's own data that must never end the game: a sound that is not in the
// library, a label a clip lacks. Each is said in one line on stderr and play goes on; a test
// can take the lines instead, so that an unexpected one fails it.
#pragma once
#include <functional>
#include <string>

namespace rt {

using ReportSink = std::function<void(const std::string& line)>;

void report(const std::string& line);          // "nestmum2: LINE" on stderr, or to the sink
ReportSink setReportSink(ReportSink sink);      // an empty sink restores stderr; returns the one it replaces

}  // namespace rt

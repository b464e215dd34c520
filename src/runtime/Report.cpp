// One line per message, to stderr or to the sink in place: the only writer to stderr.
#include "runtime/Report.h"

#include <iostream>
#include <sstream>

namespace rt {

namespace {
ReportSink& sink() {
    static ReportSink s;
    return s;
}
}  // namespace

void report(const std::string& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    reportToStderr(line);
}

void reportEachLine(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) report(line);
}

void reportToStderr(const std::string& line) { std::cerr << "nestmum2: " << line << '\n'; }

ReportSink setReportSink(ReportSink s) {
    ReportSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace rt

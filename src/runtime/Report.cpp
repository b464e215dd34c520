// One line per message, to stderr or to the sink in place: the only writer to stderr.
#include "runtime/Report.h"

#include <cstdio>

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

void reportEachLine(const std::string& text, const std::string& prefix) {
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) report(prefix + text.substr(at, end - at));
        at = end + 1;
    }
}

// stdio rather than a stream: the web build then carries no stream or locale code at all.
// One write per line, so that lines from elsewhere never split it.
void reportToStderr(const std::string& line) {
    const std::string out = ReportPrefix + line + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
}

ReportSink setReportSink(ReportSink s) {
    ReportSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace rt

// One line per fault, to stderr or to the sink a test put in place.
#include "runtime/Report.h"

#include <iostream>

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
    std::cerr << "nestmum2: " << line << '\n';
}

ReportSink setReportSink(ReportSink s) {
    ReportSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace rt

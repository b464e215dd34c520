// Takes the lines the game says about faults for the life of the object, so a test that
// provokes one on purpose can check it (elsewhere an unexpected line fails the test).
#pragma once
#include <string>
#include <vector>

#include "runtime/Report.h"

struct TakeReports {
    TakeReports() { m_old = rt::setReportSink([this](const std::string& line) { lines.push_back(line); }); }
    ~TakeReports() { rt::setReportSink(std::move(m_old)); }
    TakeReports(const TakeReports&) = delete;
    TakeReports& operator=(const TakeReports&) = delete;

    std::vector<std::string> lines;

    // Every line taken so far, each ended by a newline, as stderr would have shown them.
    std::string text() const {
        std::string all;
        for (const std::string& line : lines) all += line + '\n';
        return all;
    }

private:
    rt::ReportSink m_old;
};

// For tests whose library puts plain symbols in place of screens: the screens' parts stand in
// as inert clips, and each is said once. Those lines are taken; any other still fails the test.
struct AllowStandIns {
    AllowStandIns() {
        m_old = rt::setReportSink([this](const std::string& line) {
            if (line.find("stands in as an inert clip") == std::string::npos && m_old) m_old(line);
        });
    }
    ~AllowStandIns() { rt::setReportSink(std::move(m_old)); }
    AllowStandIns(const AllowStandIns&) = delete;
    AllowStandIns& operator=(const AllowStandIns&) = delete;

private:
    rt::ReportSink m_old;
};

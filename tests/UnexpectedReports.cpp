// A fault the game says on stderr (a missing sound, a missing label) fails the test it
// happens in, unless the test takes the lines itself (rt::setReportSink): in the game such
// a fault never ends play, in the tests it is a broken layout or a misspelt name.
#include <gtest/gtest.h>

#include "runtime/Report.h"

namespace {

class FailOnReport : public ::testing::Environment {
public:
    void SetUp() override {
        rt::setReportSink([](const std::string& line) { ADD_FAILURE() << "the game said: " << line; });
    }
    void TearDown() override { rt::setReportSink({}); }
};

[[maybe_unused]] ::testing::Environment* const s_failOnReport = ::testing::AddGlobalTestEnvironment(new FailOnReport);

}  // namespace

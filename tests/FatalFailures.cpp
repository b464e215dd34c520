// A fatal assertion (ASSERT_*, FAIL) ends the whole test, wherever it is written: in the test
// body, or in a helper of the screens' test support many calls down. Without this an
// ASSERT in a void helper only returns from the helper, and the test goes on from a state
// the helper never reached. The failure is turned into an exception after every listener
// before this one (the printer) has seen it; the test runner catches it as the end of the
// test.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ThrowOnFatalFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.type() == ::testing::TestPartResult::kFatalFailure) throw ::testing::AssertionException(result);
    }
};

class InstallThrowOnFatalFailure : public ::testing::Environment {
public:
    void SetUp() override { ::testing::UnitTest::GetInstance()->listeners().Append(new ThrowOnFatalFailure); }
};

[[maybe_unused]] ::testing::Environment* const s_install = ::testing::AddGlobalTestEnvironment(new InstallThrowOnFatalFailure);

// A helper of the kind the test support is made of.
void assertPositive(int n) { ASSERT_GT(n, 0) << "the helper's own check"; }

}  // namespace

TEST(FatalFailures, AnAssertInAHelperEndsTheTestThatCalledIt) {
    if (std::getenv("NEST_FATAL_PROBE")) {  // the run below: fails on purpose
        assertPositive(0);
        std::puts("the test went on after its helper failed");
        return;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    FILE* p = popen(("NEST_FATAL_PROBE=1 '" + self + "' --gtest_filter=FatalFailures.AnAssertInAHelperEndsTheTestThatCalledIt 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    EXPECT_NE(out.find("the helper's own check"), std::string::npos) << out;
    EXPECT_EQ(out.find("the test went on"), std::string::npos) << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
}

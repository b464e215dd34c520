// Every message of the game goes through the report channel, which the tests hear and the
// web page shows; a line written to stderr directly would reach neither. Only the report
// sink writes there, and the desktop entry point for its usage text.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "SourceScan.h"

namespace {

// The line as code: comments and string literals taken out.
std::string codeOf(const std::string& line) {
    static const std::regex literal(R"("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*')");
    std::string code = std::regex_replace(line, literal, "\"\"");
    if (size_t comment = code.find("//"); comment != std::string::npos) code.erase(comment);
    return code;
}

bool writesToStderr(const std::string& code) {
    static const std::regex writer(R"(\bstderr\b|\bstd::cerr\b|\bstd::clog\b|\bperror\s*\(|\bwrite\s*\(\s*(2|STDERR_FILENO)\s*,)");
    return std::regex_search(code, writer);
}

TEST(StderrWriters, OnlyTheReportSinkAndTheUsageTextWriteToStderr) {
    // The link rules still hand their refusals to a stream of their own, stderr by default;
    // they are the one file left to move to the report channel.
    const std::set<std::string> allowed = {"runtime/Report.cpp", "app/main.cpp"};
    int scanned = 0;
    source_scan::eachLine("", false, [&](const std::string& file, int n, const std::string& text) {
        ++scanned;
        if (!allowed.count(file)) EXPECT_FALSE(writesToStderr(codeOf(text))) << file << ":" << n << ": " << text;
    });
    EXPECT_GT(scanned, 1000);
}

TEST(StderrWriters, TheScanKnowsAWriterFromAMention) {
    for (const char* line : {R"(std::fprintf(stderr, "x\n");)", "std::cerr << x;", "perror(\"open\");",
                             "::write(2, buf, n);", "write(STDERR_FILENO, b, 1);", "admit(url, std::cerr)"})
        EXPECT_TRUE(writesToStderr(codeOf(line))) << line;
    // Holding stderr shut for a noisy library writes nothing.
    for (const char* line : {"// said on stderr", R"(report("cannot write to stderr");)", "int nstderr = 0;",
                             "::dup2(null, STDERR_FILENO);"})
        EXPECT_FALSE(writesToStderr(codeOf(line))) << line;
}

}  // namespace

// The folders of src/ form layers: the value types at the bottom, the platform ports on them,
// the runtime above both. A header that reaches upwards brings back a cycle the build would
// not notice, so the includes are read here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "SourceScan.h"

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string target;
};

// Every quoted include of the files under src/<folder>, headers only when asked.
std::vector<Include> includesUnder(const std::string& folder, bool headersOnly) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> found;
    source_scan::eachLine(folder, headersOnly, [&](const std::string& file, int n, const std::string& text) {
        std::smatch m;
        if (std::regex_search(text, m, quoted)) found.push_back({file, n, m[1].str()});
    });
    return found;
}

// The folder of src/ an include names, or "" for a system or library header.
std::string layerOf(const Include& inc) {
    const size_t slash = inc.target.find('/');
    if (slash == std::string::npos) return "";
    const std::string first = inc.target.substr(0, slash);
    return fs::is_directory(source_scan::srcRoot() / first) ? first : "";
}

void expectOnlyLayers(const std::vector<Include>& includes, const std::vector<std::string>& allowed) {
    for (const Include& inc : includes) {
        const std::string layer = layerOf(inc);
        if (layer.empty()) continue;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), layer), allowed.end())
            << inc.file << ":" << inc.line << " includes " << inc.target;
    }
}

TEST(SourceLayers, NoHeaderOfThePlatformPortsIncludesTheRuntimeOrTheGame) {
    const std::vector<Include> includes = includesUnder("platform", true);
    ASSERT_FALSE(includes.empty());  // the scan sees the ports' headers at all
    expectOnlyLayers(includes, {"platform", "values"});
}

TEST(SourceLayers, TheValueTypesIncludeNothingAboveThem) {
    expectOnlyLayers(includesUnder("values", false), {"values"});
}

}  // namespace

// The folders of src/ form layers: the value types at the bottom, the platform ports on them,
// the runtime above both. A header that reaches upwards brings back a cycle the build would
// not notice, so the includes are read here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string target;
};

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".cpp";
}

// Every quoted include of the files under src/<folder>, headers only when asked.
std::vector<Include> includesUnder(const std::string& folder, bool headersOnly) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    const fs::path src = fs::path(NEST_SOURCE_DIR) / "src";
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
        if (!entry.is_regular_file() || !isSource(entry.path())) continue;
        if (headersOnly && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, quoted))
                found.push_back({fs::relative(entry.path(), src).string(), n, m[1].str()});
        }
    }
    return found;
}

// The folder of src/ an include names, or "" for a system or library header.
std::string layerOf(const Include& inc) {
    const size_t slash = inc.target.find('/');
    if (slash == std::string::npos) return "";
    const std::string first = inc.target.substr(0, slash);
    return fs::is_directory(fs::path(NEST_SOURCE_DIR) / "src" / first) ? first : "";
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

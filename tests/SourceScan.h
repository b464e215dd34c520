// Reading the game's own sources from a test: every line of the files under src/, for the
// tests that keep rules the compiler cannot see (which folder includes which, who writes
// to stderr).
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace source_scan {

namespace fs = std::filesystem;

inline fs::path srcRoot() { return fs::path(NEST_SOURCE_DIR) / "src"; }

// Calls fn(file relative to src/, line number, text) for every line of the .h and .cpp files
// under src/FOLDER ("" for all of src/); headers only when asked.
inline void eachLine(const std::string& folder, bool headersOnly,
                     const std::function<void(const std::string&, int, const std::string&)>& fn) {
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot() / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && (headersOnly || ext != ".cpp"))) continue;
        const std::string file = fs::relative(entry.path(), srcRoot()).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) fn(file, n, text);
    }
}

}  // namespace source_scan

// Golden traces: every runner script in tests/scenarios/ is played from a fresh save, and
// the dump it leaves must hold the part of it written in NAME.expected.json (played with the
// settings of NAME.settings.json, when there is one).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"

namespace fs = std::filesystem;

namespace {

// Every difference between what is expected and what the dump holds, as "path: why".
void match(const nlohmann::json& want, const nlohmann::json& got, const std::string& at, std::vector<std::string>& out) {
    // Only the keys that are expected get compared; further keys in the dump are no difference, so
    // an expected file can hold just the part it cares about.
    if (want.is_object()) {
        if (!got.is_object()) return out.push_back(at + ": not an object");
        for (auto& [key, value] : want.items()) {
            if (!got.contains(key)) out.push_back(at + "." + key + ": missing");
            else match(value, got[key], at + "." + key, out);
        }
    } else if (want.is_array()) {
        if (!got.is_array()) return out.push_back(at + ": not a list");
        // A list whose entries all carry a name is matched as an ordered selection, not by index.
        // An empty list is excluded, because all_of is true for it; it goes on to the length check
        // and so demands an empty list.
        const bool byName = !want.empty() && std::all_of(want.begin(), want.end(), [](auto& w) { return w.is_object() && w.contains("name"); });
        if (byName) {
            size_t from = 0;
            for (const auto& w : want) {
                // The search starts after the last match. Expecting A, C in A, B, C finds indexes
                // 0 and 2; expecting C, A finds C at 2 and reports A. Repeated names pair with
                // successive entries.
                size_t i = from;
                while (i < got.size() && !(got[i].is_object() && got[i].value("name", "") == w["name"])) ++i;
                if (i == got.size()) {
                    out.push_back(at + "[" + w["name"].dump() + "]: missing or out of order");
                    // from stays where it was, so one missing entry does not make the following
                    // ones fail too.
                    continue;
                }
                match(w, got[i], at + "[" + w["name"].dump() + "]", out);
                from = i + 1;
            }
            return;
        }
        // Lists without names must agree in length and position.
        if (want.size() != got.size()) return out.push_back(at + ": " + std::to_string(got.size()) + " entries, expected " + std::to_string(want.size()));
        for (size_t i = 0; i < want.size(); ++i) match(want[i], got[i], at + "[" + std::to_string(i) + "]", out);
    } else if (want.is_number() && got.is_number()) {
        // Compared as doubles with a small tolerance, so 3 equals 3.0 and rounding in computed
        // positions does not count.
        if (std::fabs(want.get<double>() - got.get<double>()) > 1e-6) out.push_back(at + ": " + got.dump() + ", expected " + want.dump());
    } else if (want != got) {
        out.push_back(at + ": " + got.dump() + ", expected " + want.dump());
    }
}

TEST(ScenarioScripts, EveryScriptLeavesTheExpectedDump) {
    const fs::path folder = fs::path(NEST_SOURCE_DIR) / "tests" / "scenarios";
    int played = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        fs::path expectedFile = entry.path();
        expectedFile.replace_extension(".expected.json");
        // A script without an expected file fails the test, but the remaining scripts are still
        // played.
        if (!fs::exists(expectedFile)) {
            ADD_FAILURE() << entry.path() << " has no " << expectedFile.filename();
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        const fs::path saveDir = fs::temp_directory_path() / ("nestmum2-scenario-" + std::to_string(::getpid()));
        // The name depends on the process id alone, so all scripts of a run share this folder and
        // each needs it emptied.
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
        // Sound and game state are static and would carry over from the script before.
        SoundGame::reset();
        DataGame::reset();
        // NAME.settings.json, when there is one, is the settings file of the run (as --settings).
        fs::path settingsFile = entry.path();
        settingsFile.replace_extension(".settings.json");
        GameSession::applySettings(fs::exists(settingsFile) ? settingsFile.string() : std::string(), true);
        {
            // Lives in a block of its own, so the runner is gone before the settings are put back
            // and its save folder is removed.
            HeadlessRunner runner({saveDir.string(), std::string(NEST_BINARY_DIR) + "/assets", "", 1});
            std::string error;
            ASSERT_TRUE(runner.start(&error)) << error;
            std::ifstream script(entry.path());
            int lineNo = 0;
            for (std::string line; std::getline(script, line);) {
                ++lineNo;
                // A line that fails ends the whole test, since the dump of a half-played script
                // would say little.
                ASSERT_TRUE(runner.runLine(line, &error)) << "line " << lineNo << ": " << error;
            }
            std::ifstream in(expectedFile);
            nlohmann::json expected = nlohmann::json::parse(in);
            std::vector<std::string> differences;
            match(expected, runner.dump(), "dump", differences);
            // Differences are collected first and then reported one by one, so a single run shows
            // them all.
            for (const std::string& d : differences) ADD_FAILURE() << d;
        }
        GameSession::applySettings("", false);
        fs::remove_all(saveDir);
        ++played;
    }
    // Without this, a folder holding no scripts would pass.
    EXPECT_GT(played, 0);
}

}  // namespace

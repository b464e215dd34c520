// Every input kept for the fuzz harnesses (the seeds, and under fuzz/corpus the inputs
// that once crashed, hung or misbehaved) goes through its harness again, so that a fault
// once fixed stays fixed. Under the sanitizer build this is the same check the fuzzer makes.
#include <gtest/gtest.h>

#include "TakeReports.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryKeptInputRunsThroughItsHarness) {
    size_t replayed = 0;
    for (const FuzzTargets::Harness& h : FuzzTargets::all()) {
        size_t kept = 0;
        for (const char* folder : {"seeds", "corpus"}) {
            const fs::path dir = fs::path(NEST_SOURCE_DIR) / "fuzz" / folder / h.name;
            if (!fs::is_directory(dir)) continue;
            for (const auto& entry : fs::directory_iterator(dir)) {
                if (!entry.is_regular_file()) continue;
                SCOPED_TRACE(entry.path().string());
                std::ifstream in(entry.path(), std::ios::binary);
                const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
                testing::internal::CaptureStderr();  // the loaders say what they refuse
                {
                    TakeReports said;
                    h.run(bytes.data(), bytes.size());
                }
                testing::internal::GetCapturedStderr();
                ++kept;
            }
        }
        EXPECT_GT(kept, 0u) << "no seed for the harness " << h.name;
        replayed += kept;
    }
    EXPECT_GT(replayed, 10u);
}

}  // namespace

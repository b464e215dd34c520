// Where the program looks for its asset pack: beside itself in a build, under
// share/nestmum2 in an install, and the build's folder (for its message) when neither has it.
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "app/Paths.h"

namespace fs = std::filesystem;

static void pack(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "library.pack") << "x";
}

TEST(AssetDir, ABuildsOwnFolderThenTheInstalledShareFolder) {
    struct Case { const char* name; bool built, installed; const char* expected; };
    const Case cases[] = {
        {"a build", true, false, "bin/assets"},
        {"an install", false, true, "share/nestmum2"},
        {"both: the build wins", true, true, "bin/assets"},
        {"neither: the build's folder is named", false, false, "bin/assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        fs::create_directories(root.path() / "bin");
        if (c.built) pack(root.path() / "bin/assets");
        if (c.installed) pack(root.path() / "share/nestmum2");
        const std::string got = paths::assetDirBeside((root.path() / "bin").string());
        EXPECT_EQ(fs::path(got).lexically_normal(), (root.path() / c.expected).lexically_normal());
    }
}

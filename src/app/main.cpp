// Entry point: the desktop game, the headless runner, and the asset listing.
#include <cstdio>
#include <iostream>

#include "app/AssetListing.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Paths.h"
#include "app/Shutdown.h"
#ifdef NEST_HAS_DESKTOP
#include "app/DesktopApp.h"
#endif

int main(int argc, char** argv) {
    CommandLine cmd = CommandLine::parse(argc, argv);
    if (cmd.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (!cmd.errors.empty()) {
        for (auto& e : cmd.errors) std::fprintf(stderr, "nestmum2: %s\n", e.c_str());
        std::fputs(CommandLine::usage().c_str(), stderr);
        return 2;
    }
    if (cmd.assetDir.empty()) cmd.assetDir = paths::defaultAssetDir();
    shutdown::installSignalHandlers();

    if (cmd.listAssets) {
        GameSession session({});
        std::string error;
        if (!session.loadAssets(cmd.assetDir, &error)) {
            std::fprintf(stderr, "nestmum2: cannot load the asset pack: %s\n", error.c_str());
            return 1;
        }
        std::cout << listAssets(session.stage().library()).dump(2) << "\n";
        return 0;
    }

    if (cmd.headless) {
        GameSession::applySettings(cmd.settingsFile, true);  // reproducible: no user file unless named
        HeadlessRunner runner({cmd.saveDir.empty() ? paths::userDataDir() : cmd.saveDir, cmd.assetDir, cmd.settingsFile, cmd.seed});
        std::string error;
        if (!runner.start(&error)) {
            std::fprintf(stderr, "nestmum2: cannot start: %s\n", error.c_str());
            return 1;
        }
        return runner.runScript(cmd.script);
    }

#ifdef NEST_HAS_DESKTOP
    return runDesktop(cmd);
#else
    std::fprintf(stderr, "nestmum2: this build has no window; use --headless --script FILE\n");
    return 2;
#endif
}

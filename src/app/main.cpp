// Entry point: the desktop game, the headless runner, and the asset listing.
#include <cstdio>
#include <iostream>

#include "app/AssetListing.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Paths.h"
#include "app/Shutdown.h"
#include "runtime/Report.h"
#ifdef NEST_HAS_DESKTOP
#include "app/DesktopApp.h"
#endif

// Parses the command line once, then runs the first mode that applies: help, asset listing,
// headless script, and last the desktop window where it is compiled in. Status 2 means a command
// line this build cannot serve, 1 a failed asset load or start; script and desktop runs return
// their own.
int main(int argc, char** argv) {
    CommandLine cmd = CommandLine::parse(argc, argv);
    if (cmd.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    // Tested after help, so a command line with both help and a bad option prints usage to stdout
    // and returns 0.
    if (!cmd.errors.empty()) {
        for (auto& e : cmd.errors) rt::report(e);
        std::fputs(CommandLine::usage().c_str(), stderr);
        return 2;
    }
    // Must precede the modes below: the listing and the headless runner take cmd.assetDir as it
    // stands.
    if (cmd.assetDir.empty()) cmd.assetDir = paths::defaultAssetDir();
    shutdown::installSignalHandlers();

    // Wins over headless when both are set, and no script runs then.
    if (cmd.listAssets) {
        GameSession session({});
        std::string error;
        if (!session.loadAssets(cmd.assetDir, &error)) {
            rt::report("cannot load the asset pack: " + error);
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
            rt::report("cannot start: " + error);
            return 1;
        }
        return runner.runScript(cmd.script);
    }

#ifdef NEST_HAS_DESKTOP
    return runDesktop(cmd);
#else
    rt::report("this build has no window; use --headless --script FILE");
    return 2;
#endif
}

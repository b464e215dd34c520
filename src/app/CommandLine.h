// The program's flags.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool listAssets = false;
    std::string script;         // --script FILE
    std::string saveDir;        // --save-dir DIR
    std::string settingsFile;   // --settings FILE
    std::string assetDir;       // --assets DIR
    int frames = 0;             // --frames N: quit after N frames (0: run until closed)
    uint64_t seed = 1;          // --seed N
    std::vector<std::string> errors;

    static CommandLine parse(int argc, char** argv);
    static std::string usage();
};

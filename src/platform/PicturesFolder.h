// Where a saved picture goes on the desktop and in the headless runner, and how it is
// written there without ever replacing a file the user already has.
//
// The folder: $XDG_PICTURES_DIR when it is an absolute path; else what `xdg-user-dir
// PICTURES` prints, when that is an absolute folder that exists and is not the home folder
// itself (the tool falls back to home when no pictures folder is configured); else
// ~/Pictures. The first and last are made when missing.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class PicturesFolder {
public:
    // What the lookup reads, gathered first so that the choice can be tested on its own.
    struct Sources {
        std::optional<std::string> xdgPicturesDir;   // the variable, when set
        std::optional<std::string> userDirTool;      // the tool's output, when it ran and succeeded
        std::string home;
    };
    struct Choice {
        std::string folder;                          // empty when there is nowhere to go
        bool makeIfMissing = false;
    };
    static Choice choose(const Sources& sources, const std::function<bool(const std::string&)>& isFolder);
    static Sources fromEnvironment();                // runs the tool with an argument vector, no shell

    // The folder to write into, made when the rules allow; empty with a reason when none can be.
    static std::string locate(std::string* error);

    // "Welcome Baby 2026-12-25 19-45-03", in local time.
    static std::string stampedName(const std::string& base, std::time_t when);

    struct Written {
        std::string path;                            // the file written; empty on failure
        std::string error;                           // why not, for the player and for stderr
    };
    // STEM.png in the folder, or STEM (2).png, STEM (3).png ... when taken: created
    // exclusively, so an existing file is never opened, let alone replaced. A partial file
    // is removed again.
    static Written writeNew(const std::string& folder, const std::string& stem, const std::vector<uint8_t>& bytes);

    // The whole desktop road: locate, stamp the name with `when`, write.
    static Written save(const std::string& base, const std::vector<uint8_t>& png, std::time_t when);
};

}  // namespace rt

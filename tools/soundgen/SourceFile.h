// One sound source of assets/sounds/ (a .snd file) read into the events the synthesiser
// plays. The format is described in assets/sounds/README.md.
#pragma once
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct SpokenLine {
    double at = 0, amp = 1;
    std::string text, voice = "en-us+f3";
    int pitch = 60, speed = 160;
    std::vector<std::string> soxEffects;     // run on the spoken line, e.g. {"pitch", "200"}
};

struct SourceFile {
    std::string name;                        // asset name, "click.wav"
    int rate = 22050;
    double length = 0;                       // seconds; 0: as long as the events need
    bool loop = false;
    double peak = 0.8;
    bool ogg = false;                        // store compressed
    Echo echo;
    std::vector<Voice> voices;
    std::vector<SpokenLine> lines;

    // Reads a file; false with a message naming the file and line on a bad source.
    static bool read(const std::string& path, SourceFile& out, std::string& error);
};

}  // namespace soundgen

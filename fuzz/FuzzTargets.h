// What each fuzz harness does with one input, shared by the libFuzzer programs (fuzz/*.cpp,
// built by `make fuzz`) and by the ordinary tests, which replay every input kept under
// fuzz/corpus/<harness>/ so that a fault once found stays fixed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FuzzTargets {
public:
    using Target = void (*)(const uint8_t* data, size_t size);

    // The save record "Nestmum2SO": read, repaired, defaulted, every slot read, a photo saved
    // and deleted, flushed, and the written text read back.
    static void saveRecord(const uint8_t* data, size_t size);
    // The settings file's text.
    static void settings(const uint8_t* data, size_t size);
    // The headless runner's script: each line parsed, and the harmless ones run (ticks kept
    // short, no file written) against a game without assets.
    static void script(const uint8_t* data, size_t size);
    // library.pack's bytes: loaded with its pages still to come, then every symbol created
    // and played a few frames.
    static void libraryPack(const uint8_t* data, size_t size);
    // sounds.pack's bytes.
    static void soundsPack(const uint8_t* data, size_t size);
    // An atlas page's PNG bytes: named by a pack, decoded when its art is first drawn, drawn
    // over the stage and hit-tested.
    static void atlasPage(const uint8_t* data, size_t size);
    // The program's flags, the input split into arguments at each NUL byte; every message
    // must be one short line of printable text.
    static void commandLine(const uint8_t* data, size_t size);

    struct Harness {
        const char* name;     // the folder under fuzz/corpus and the program fuzz_<name>
        Target run;
    };
    static const std::vector<Harness>& all();

    // A library of one page, "page.png" (its size as the pack states it), with one symbol
    // "Art" whose drawing covers the stage from the page's (1, 1), SRC_W x SRC_H texels.
    static std::vector<uint8_t> onePageLibrary(int pageW, int pageH, int srcW, int srcH);
};

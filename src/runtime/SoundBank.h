// Reader of the sound bank (sounds.pack, made by tools/soundgen): every sound in it goes
// into the library by its asset name. PCM is read at once; an Ogg Vorbis stream is checked
// whole now and decoded to 16-bit samples when first played (and again after the library
// let its samples go), or, for the tunes of ten seconds and more, played as a SoundStream
// that each voice decodes in pieces as it goes. Little-endian layout:
//   "NSND", u32 version = 1, u32 count, then per sound:
//   u32 name length, name, u32 sample rate, u16 channels (1 or 2), u16 encoding
//   (0: 16-bit PCM, 1: Ogg Vorbis), u32 data length, data.
// A damaged bank adds nothing and says why.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

class Library;

class SoundBank {
public:
    static constexpr double StreamedSeconds = 10;  // Ogg sounds this long and longer are streamed
    static bool load(const std::string& file, Library& library, std::string* error, double streamedSeconds = StreamedSeconds);
    static bool loadBytes(const uint8_t* data, size_t size, Library& library, std::string* error,
                          double streamedSeconds = StreamedSeconds);
    static bool isSoundBank(const uint8_t* data, size_t size);  // starts with the bank's magic
};

}  // namespace rt

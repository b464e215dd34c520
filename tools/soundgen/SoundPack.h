// Writer of the sound bank file (the reader is the game's SoundBank). Little-endian:
//   "NSND", u32 version = 1, u32 count, then per sound:
//   u32 name length, name bytes, u32 sample rate, u16 channels, u16 encoding
//   (0: 16-bit PCM, 1: Ogg Vorbis), u32 data length, data bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

struct PackEntry {
    std::string name;
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t encoding = 0;
    std::vector<uint8_t> data;
};

bool writePack(const std::string& path, const std::vector<PackEntry>& entries, std::string& error);

}  // namespace soundgen

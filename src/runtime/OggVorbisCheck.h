// Checks an Ogg Vorbis stream before it reaches the decoder, which trusts its input: the
// pages must tile the data exactly with good checksums, one logical stream, begun and ended
// as a stream is; the identification and comment headers must be whole and agree with the
// sizes inside them. What passes is one stream of known channels, rate and length.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

class OggVorbisCheck {
public:
    struct Stream {
        int channels = 0;          // 1 or 2
        int sampleRate = 0;        // 1 .. 192000
        uint64_t frames = 0;       // the granule position of the last page
    };

    static constexpr uint64_t MaxSeconds = 600;
    // Off only in the fuzz harness and its corpus replay: checksums are what a fuzzer cannot forge.
    static inline bool verifyChecksums = true;   // the longest sound the game could want, ten times over

    // True with the stream's figures, or false with the reason.
    static bool check(const uint8_t* data, size_t size, Stream& out, std::string* why);
    // The page checksum (CRC-32, polynomial 0x04c11db7), over a page with its checksum field zeroed.
    static uint32_t crc(const uint8_t* data, size_t size);
};

}  // namespace rt

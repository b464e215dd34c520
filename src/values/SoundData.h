// Decoded sound: interleaved 16-bit samples at a sample rate, as the audio port plays it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

struct SoundData {
    std::string name;                 // asset name, e.g. "click.wav"
    int sampleRate = 44100;
    int channels = 1;                 // 1 or 2
    std::vector<int16_t> samples;     // interleaved

    size_t frameCount() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double lengthMs() const { return sampleRate > 0 ? 1000.0 * double(frameCount()) / sampleRate : 0; }
};

}  // namespace rt

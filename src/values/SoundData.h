// Decoded sound: interleaved 16-bit samples at a sample rate, as the audio port plays it;
// or a long one (the tunes) that stays encoded and is decoded in pieces as it plays, each
// voice through a cursor of its own.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// Reads an encoded sound from a frame on; used by one thread at a time.
class SoundCursor {
public:
    virtual ~SoundCursor() = default;
    virtual bool seek(int64_t frame) = 0;              // false when the stream cannot go there
    virtual int read(int16_t* out, int frames) = 0;    // interleaved frames; fewer only at the end
};

class SoundStream {
public:
    virtual ~SoundStream() = default;
    virtual std::unique_ptr<SoundCursor> open() const = 0;  // at frame 0; null when it cannot be read
};

struct SoundData {
    std::string name;                 // asset name, e.g. "click.wav"
    int sampleRate = 44100;
    int channels = 1;                 // 1 or 2
    std::vector<int16_t> samples;     // interleaved; empty for a streamed sound
    std::shared_ptr<const SoundStream> stream;  // set for a streamed sound
    size_t streamFrames = 0;          // its length in frames

    size_t frameCount() const {
        if (stream) return streamFrames;
        return channels > 0 ? samples.size() / size_t(channels) : 0;
    }
    double lengthMs() const { return sampleRate > 0 ? 1000.0 * double(frameCount()) / sampleRate : 0; }
    // Every sample, a streamed sound decoded whole (silence where its stream fails).
    std::vector<int16_t> allSamples() const {
        if (!stream) return samples;
        std::vector<int16_t> out(streamFrames * size_t(channels > 0 ? channels : 1), 0);
        if (auto cursor = stream->open()) {
            size_t done = 0;
            while (done < streamFrames) {
                int n = cursor->read(out.data() + done * size_t(channels), int(std::min<size_t>(streamFrames - done, 1 << 16)));
                if (n <= 0) break;
                done += size_t(n);
            }
        }
        return out;
    }
};

}  // namespace rt

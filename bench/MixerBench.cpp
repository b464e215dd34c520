// Cost of the mixer per second of audio with 16 voices sounding, as a ratio to real time:
// realtime_ratio 0.01 means one second of sound takes 10 ms of one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Mixer.h"

namespace {

std::shared_ptr<rt::SoundData> tone(int rate, int channels, double hz, double seconds) {
    auto s = std::make_shared<rt::SoundData>();
    s->sampleRate = rate;
    s->channels = channels;
    size_t frames = size_t(rate * seconds);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s->samples.push_back(int16_t(6000 * std::sin(2 * M_PI * hz * double(i) / rate + c)));
    return s;
}

void MixSixteenVoices(benchmark::State& state) {
    const int rate = 44100, block = 1024;
    rt::Mixer mixer(rate);
    // The game's mix: mono effects at 22.05 kHz (resampled) and a few 44.1 kHz stereo ones.
    std::vector<std::shared_ptr<rt::SoundData>> sounds;
    for (int v = 0; v < 16; ++v)
        sounds.push_back(v % 4 == 0 ? tone(44100, 2, 220.0 + 30 * v, 3) : tone(22050, 1, 330.0 + 20 * v, 3));
    for (int v = 0; v < 16; ++v) mixer.start(sounds[size_t(v)], 0, 1000000, 0.3, (v % 3 - 1) * 0.5);
    std::vector<int16_t> out(size_t(block) * 2);
    auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int done = 0; done < rate; done += block) {  // one second of audio
            mixer.mix(out.data(), block);
            benchmark::DoNotOptimize(out.data());
        }
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
    state.counters["realtime_ratio"] = spent.count() / double(state.iterations());  // per second of audio
}
BENCHMARK(MixSixteenVoices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The desktop audio port on SDL's disk driver: what the device was fed is read back from the
// driver's output file.
#ifdef NEST_HAS_DESKTOP
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "platform/desktop/SdlAudio.h"

namespace {

// Sets environment variables for one test and puts the earlier values back.
class ScopedEnv {
public:
    void set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            it->second ? (void)setenv(it->first, it->second->c_str(), 1) : (void)unsetenv(it->first);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST(SdlAudio, DiskDriverReceivesTheMixedSamples) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("nest-sdlaudio-test-" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file);
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILE", file.string());

    auto sound = std::make_shared<rt::SoundData>();
    sound->name = "tone.wav";
    sound->sampleRate = 44100;
    sound->samples.assign(4410, 8000);  // 100 ms
    int rate = 0, ramp = 0;
    {
        std::string error;
        std::unique_ptr<rt::SdlAudio> audio = rt::SdlAudio::open(&error);
        ASSERT_NE(audio, nullptr) << error;
        rate = audio->outputRate();
        ramp = rt::Mixer(rate).rampFrames();
        rt::VoiceId v = audio->start(sound, 0, 1, 0.5, 0.5);
        ASSERT_GT(v, 0);
        std::vector<rt::VoiceId> ended;
        // The device thread runs at the pace of real time; give it ample room.
        for (int i = 0; i < 500 && ended.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ended = audio->takeEnded();
        }
        EXPECT_EQ(ended, std::vector<rt::VoiceId>{v});
        EXPECT_FALSE(audio->isPlaying(v));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // some silence after it
    }
    ASSERT_EQ(rate, 44100) << "the disk driver takes the asked rate";

    std::vector<int16_t> samples;
    {
        std::ifstream raw(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), {});
        samples.resize(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    }
    std::filesystem::remove(file);
    // Pan 0.5 at volume 0.5: left 8000 * 0.25, right 8000 * 0.5, after a ramp up from silence.
    size_t first = 0;
    while (first + 1 < samples.size() && samples[first] == 0 && samples[first + 1] == 0) first += 2;
    ASSERT_LT(first + 2 * 4410, samples.size()) << "the tone is in the file";
    size_t steady = 0, sounding = 0;
    for (size_t i = first; i + 1 < samples.size(); i += 2) {
        if (samples[i] == 0 && samples[i + 1] == 0) break;
        ++sounding;
        steady += samples[i] == 2000 && samples[i + 1] == 4000;
        ASSERT_LE(samples[i], 2000);
        ASSERT_LE(samples[i + 1], 4000);
    }
    EXPECT_EQ(sounding, 4410u);
    EXPECT_GE(steady, size_t(4410 - ramp - 1));
    for (size_t i = first + 2 * sounding; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << "silence after the end";
}

TEST(SdlAudio, NoDeviceMeansNoPort) {
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "no-such-driver");
    std::string error;
    EXPECT_EQ(rt::SdlAudio::open(&error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
#endif

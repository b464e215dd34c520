// The desktop audio port on SDL's disk driver: what the device was fed is read back from the
// driver's output file.
#ifdef NEST_HAS_DESKTOP
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <future>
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

std::shared_ptr<rt::SoundData> tone() {
    auto sound = std::make_shared<rt::SoundData>();
    sound->name = "tone.wav";
    sound->sampleRate = 44100;
    sound->samples.assign(4410, 8000);  // 100 ms
    return sound;
}

std::filesystem::path diskFile(const char* what) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("nest-sdlaudio-" + std::string(what) + "-" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file);
    return file;
}

// The device thread runs at the pace of real time; give it ample room.
std::vector<rt::VoiceId> waitForEnds(rt::SdlAudio& audio) {
    std::vector<rt::VoiceId> ended;
    for (int i = 0; i < 500 && ended.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        audio.advance(10);
        ended = audio.takeEnded();
    }
    return ended;
}

// What the disk driver was fed holds the tone once at pan 0.5 and volume 0.5 (left 8000 *
// 0.25, right 8000 * 0.5, after a ramp up from silence), then silence.
void expectTheToneOnceIn(const std::filesystem::path& file, int ramp) {
    std::vector<int16_t> samples;
    {
        std::ifstream raw(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), {});
        samples.resize(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    }
    std::filesystem::remove(file);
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

TEST(SdlAudio, DiskDriverReceivesTheMixedSamples) {
    const std::filesystem::path file = diskFile("mixed");
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILE", file.string());
    int rate = 0, ramp = 0;
    {
        std::string error;
        std::unique_ptr<rt::SdlAudio> audio = rt::SdlAudio::open(&error);
        ASSERT_NE(audio, nullptr) << error;
        rate = audio->outputRate();
        ramp = rt::Mixer(rate).rampFrames();
        rt::VoiceId v = audio->start(tone(), 0, 1, 0.5, 0.5);
        ASSERT_GT(v, 0);
        EXPECT_EQ(waitForEnds(*audio), std::vector<rt::VoiceId>{v});
        EXPECT_FALSE(audio->isPlaying(v));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // some silence after it
    }
    ASSERT_EQ(rate, 44100) << "the disk driver takes the asked rate";
    expectTheToneOnceIn(file, ramp);
}

// The device opens beside the game: what the game starts meanwhile waits, as it was left
// (its volume changed, or stopped), and plays once the device is open.
TEST(SdlAudio, VoicesStartedBeforeTheDeviceIsOpenPlayOnceItIs) {
    const std::filesystem::path file = diskFile("waiting");
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILE", file.string());
    int ramp = 0;
    {
        std::vector<std::string> said;
        rt::SdlAudio audio([&said](const std::string& why) { said.push_back(why); });
        std::promise<void> go;
        std::shared_future<void> held = go.get_future().share();
        audio.openInBackground([held] { held.wait(); });

        rt::VoiceId v = audio.start(tone(), 0, 1, 1.0, 0.0);
        rt::VoiceId gone = audio.start(tone(), 0, 1, 1.0, 0.0);
        ASSERT_GT(v, 0);
        ASSERT_GT(gone, 0);
        ASSERT_NE(v, gone);
        EXPECT_EQ(audio.start(nullptr, 0, 1, 1, 0), 0) << "no sound, no voice, open or not";
        audio.setVolume(v, 0.5, 0.5);
        audio.stop(gone);
        audio.advance(33);
        EXPECT_TRUE(audio.isPlaying(v));
        EXPECT_FALSE(audio.isPlaying(gone));
        EXPECT_EQ(audio.positionMs(v), 0);
        EXPECT_EQ(audio.outputRate(), 0) << "still opening";
        EXPECT_TRUE(audio.takeEnded().empty());

        go.set_value();
        EXPECT_EQ(waitForEnds(audio), std::vector<rt::VoiceId>{v});
        ramp = rt::Mixer(audio.outputRate()).rampFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(audio.takeEnded().empty()) << "the stopped voice never ends";
        // Voices started once the device is open keep their own ids.
        rt::VoiceId after = audio.start(tone(), 0, 1, 0.0, 0.0);
        EXPECT_GT(after, gone);
        EXPECT_EQ(waitForEnds(audio), std::vector<rt::VoiceId>{after});
        EXPECT_TRUE(said.empty());
    }
    expectTheToneOnceIn(file, ramp);  // the silent one adds nothing
}

// No device: the reason is said once, on the game's side, whether the game runs on or ends
// first; voices that waited end unheard (so nothing waits on them), later ones find no channel.
TEST(SdlAudio, WithoutADeviceWaitingVoicesEndAndTheReasonIsSaidOnce) {
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> said;
    {
        rt::SdlAudio audio([&said](const std::string& why) { said.push_back(why); });
        std::promise<void> go;
        std::shared_future<void> held = go.get_future().share();
        audio.openInBackground([held] { held.wait(); });
        rt::VoiceId v = audio.start(tone(), 0, 3, 1.0, 0.0);
        ASSERT_GT(v, 0);
        EXPECT_TRUE(audio.isPlaying(v));
        go.set_value();
        EXPECT_EQ(waitForEnds(audio), std::vector<rt::VoiceId>{v});
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("no-such-driver"), std::string::npos) << said[0];
        EXPECT_FALSE(audio.isPlaying(v));
        EXPECT_EQ(audio.start(tone(), 0, 1, 1.0, 0.0), 0);
        EXPECT_FALSE(audio.finishOpening());
        audio.advance(33);
    }
    EXPECT_EQ(said.size(), 1u);
    {
        rt::SdlAudio audio([&said](const std::string& why) { said.push_back(why); });
        audio.openInBackground();
    }  // the game ended before its next tick
    EXPECT_EQ(said.size(), 2u);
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

// The software mixer, driven block by block as the audio thread drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Mixer.h"

namespace {

// Builds sounds in memory, runs them through the mixer and checks its 16-bit stereo output frame
// by frame. A sound of one constant level shows gain, pan and ramps directly in the output, while
// a rising one shows which source frame is being read. mixUntilEnded mixes block after block until
// takeEnded reports the voice, so a test can look at the whole output at once, with the silence
// after the sound included. The streamed test feeds the same samples through HeldStream and wants
// identical output.
std::shared_ptr<rt::SoundData> constant(int rate, int channels, int frames, int16_t left, int16_t right) {
    auto s = std::make_shared<rt::SoundData>();
    s->name = "c.wav";
    s->sampleRate = rate;
    s->channels = channels;
    for (int i = 0; i < frames; ++i) {
        s->samples.push_back(left);
        if (channels == 2) s->samples.push_back(right);
    }
    return s;
}

// Mixes until the mixer reports the voice ended (or a limit), returning the stereo output.
std::vector<int16_t> mixUntilEnded(rt::Mixer& m, rt::VoiceId voice, int block = 512, int maxFrames = 400000) {
    std::vector<int16_t> out;
    std::vector<int16_t> buf(size_t(block) * 2);
    // The limit keeps a voice that never ends from hanging the test. Reaching it is no failure
    // here, so the caller's checks on the output have to notice.
    for (int done = 0; done < maxFrames; done += block) {
        m.mix(buf.data(), block);
        out.insert(out.end(), buf.begin(), buf.end());
        std::vector<rt::VoiceId> ended = m.takeEnded();
        if (!ended.empty()) {
            // Taking the notices also clears them, so a test can ask again afterwards to prove
            // there was no second one.
            EXPECT_EQ(ended, std::vector<rt::VoiceId>{voice});
            break;
        }
    }
    return out;
}

size_t soundingFrames(const std::vector<int16_t>& out) {
    size_t n = 0;
    // A frame counts once when either side sounds, because a voice panned full right leaves the
    // left at 0.
    for (size_t i = 0; i + 1 < out.size(); i += 2) n += out[i] != 0 || out[i + 1] != 0;
    return n;
}

TEST(Mixer, GainPanResamplingAndClippingOfOneVoice) {
    struct Case {
        const char* what;
        int rate, channels;
        int16_t left, right;
        double volume, pan;
        // The steady level expected after the ramp. Pan only weakens the far side: -0.5 keeps the
        // left at 8000 and halves the right to 4000. A volume of 2.5 takes 20000 to 50000, which
        // is held at 32767.
        int16_t outL, outR;
    } cases[] = {
        {"centre", 44100, 1, 8000, 0, 1, 0, 8000, 8000},
        {"half left", 44100, 1, 8000, 0, 1, -0.5, 8000, 4000},
        {"full right", 44100, 1, 8000, 0, 1, 1, 0, 8000},
        {"amplified", 44100, 1, 8000, 0, 2.5, 0, 20000, 20000},
        {"clipped", 44100, 1, 20000, 0, 2.5, 0, 32767, 32767},
        {"stereo", 44100, 2, 8000, -4000, 0.5, 0, 4000, -2000},
        {"half rate", 22050, 1, 8000, 0, 1, 0, 8000, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Mixer m(44100);
        int frames = 4410;
        rt::VoiceId v = m.start(constant(c.rate, c.channels, frames, c.left, c.right), 0, 1, c.volume, c.pan);
        ASSERT_GT(v, 0);
        EXPECT_TRUE(m.isPlaying(v));
        std::vector<int16_t> out = mixUntilEnded(m, v);
        EXPECT_FALSE(m.isPlaying(v));
        // Half the output rate doubles the length: 4410 frames at 22050 Hz sound for 8820 frames
        // at 44100 Hz.
        size_t expectFrames = size_t(frames) * 44100 / size_t(c.rate);
        EXPECT_NEAR(double(soundingFrames(out)), double(expectFrames), 1.0);
        // The start ramps up from silence instead of jumping.
        double firstStep = std::abs(c.left) * c.volume / m.rampFrames() + 2;
        // The bound comes from the left level and serves both sides, since no case has a louder
        // right one. The extra 2 leaves room for rounding.
        EXPECT_LE(std::abs(out[0]), firstStep);
        EXPECT_LE(std::abs(out[1]), firstStep);
        // After the ramp and before the last interpolated frame: the steady value.
        for (size_t f = size_t(m.rampFrames()); f + 2 < expectFrames; ++f) {
            ASSERT_EQ(out[2 * f], c.outL) << "frame " << f;
            ASSERT_EQ(out[2 * f + 1], c.outR) << "frame " << f;
        }
    }
}

TEST(Mixer, RepeatsStartAtTheStartPositionAndEndOnce) {
    auto ramp = std::make_shared<rt::SoundData>();
    ramp->sampleRate = 44100;
    // Sample i holds i * 10, so an output value tells its source frame. The highest, 9990, fits 16
    // bits.
    for (int i = 0; i < 1000; ++i) ramp->samples.push_back(int16_t(i * 10));
    rt::Mixer m(44100);
    double startMs = 500 * 1000.0 / 44100;  // sample 500
    rt::VoiceId v = m.start(ramp, startMs, 3, 1, 0);
    std::vector<int16_t> out = mixUntilEnded(m, v, 256);
    // A repeat goes back to sample 500, not to 0: frame 499 gives 9990 and frame 500 gives 5000
    // again. Three passes of 500 make 1500 frames, and a fade at a repeat would break the
    // equality.
    for (size_t f = size_t(m.rampFrames()); f < 1500; ++f) ASSERT_EQ(out[2 * f], int16_t((500 + f % 500) * 10)) << f;
    for (size_t f = 1500; f < out.size() / 2; ++f) ASSERT_EQ(out[2 * f], 0) << f;
    EXPECT_TRUE(m.takeEnded().empty());
}

TEST(Mixer, StopRampsDownAndGivesNoEndNotice) {
    rt::Mixer m(44100);
    // With 999 repeats the voice cannot end by itself during the test, so an end notice could only
    // come from the stop.
    rt::VoiceId v = m.start(constant(44100, 1, 44100, 10000, 0), 0, 999, 1, 0);
    std::vector<int16_t> buf(2 * 22050);
    m.mix(buf.data(), 22050);
    EXPECT_NEAR(m.positionMs(v), 500, 0.1);
    m.stop(v);
    // The voice counts as stopped at once, although its ramp still sounds in the next block.
    EXPECT_FALSE(m.isPlaying(v));
    m.mix(buf.data(), 1024);
    int maxStep = 10000 / m.rampFrames() + 2;
    // The block before ended at the steady 10000, and the buffer has been overwritten since, so
    // the first new frame is measured against that number.
    EXPECT_LE(std::abs(10000 - buf[0]), maxStep);
    for (int f = 1; f < 1024; ++f) ASSERT_LE(std::abs(buf[2 * f] - buf[2 * f - 2]), maxStep) << f;
    EXPECT_EQ(buf[2 * m.rampFrames()], 0);
    EXPECT_TRUE(m.takeEnded().empty());
}

TEST(Mixer, VolumeChangesGlideAndAFullPoolRefusesStarts) {
    rt::Mixer m(44100, 2);
    auto s = constant(44100, 1, 44100, 10000, 0);
    rt::VoiceId a = m.start(s, 0, 1, 1, 0);
    // A silent voice still occupies one of the two channels.
    rt::VoiceId b = m.start(s, 0, 1, 0, 0);
    EXPECT_EQ(m.start(s, 0, 1, 1, 0), 0) << "no free channel";
    std::vector<int16_t> buf(2 * 1024);
    m.mix(buf.data(), 1024);
    m.setVolume(a, 0, 0);
    // One voice glides from 10000 to 0 while the other rises from 0 to 5000, so frame 1000 holds
    // the second alone.
    m.setVolume(b, 0.5, 0);
    m.mix(buf.data(), 1024);
    EXPECT_NEAR(buf[0], 10000, 10000 / m.rampFrames() + 2) << "no jump at the change";
    EXPECT_EQ(buf[2 * 1000], 5000);
    m.stop(a);
    // The stopped voice gets a block to ramp out before its channel is asked for again.
    m.mix(buf.data(), 1024);
    EXPECT_GT(m.start(s, 0, 1, 1, 0), 0) << "the stopped voice's channel is free again";
}

}  // namespace

namespace {

// A stream over samples held here, read through cursors as the bank's streams are.
class HeldStream : public rt::SoundStream {
public:
    explicit HeldStream(std::vector<int16_t> samples, int channels) : m_samples(std::move(samples)), m_channels(channels) {}
    // Cursors keep their own positions but refer back to this stream, which must outlive them.
    std::unique_ptr<rt::SoundCursor> open() const override { return std::make_unique<Cursor>(*this); }

private:
    struct Cursor : rt::SoundCursor {
        explicit Cursor(const HeldStream& s) : s(s) {}
        bool seek(int64_t frame) override {
            // The frame just past the end is accepted, and a read there gives 0 frames. With 6
            // samples in 2 channels, 3 passes and 4 is refused. A refused seek leaves the position
            // alone.
            if (frame < 0 || size_t(frame) * size_t(s.m_channels) > s.m_samples.size()) return false;
            at = size_t(frame);
            return true;
        }
        int read(int16_t* out, int frames) override {
            // The position never passes the end, so the subtraction cannot wrap below zero.
            const size_t n = std::min(size_t(frames), s.m_samples.size() / size_t(s.m_channels) - at);
            std::copy_n(s.m_samples.begin() + ptrdiff_t(at * size_t(s.m_channels)), n * size_t(s.m_channels), out);
            at += n;
            return int(n);
        }
        const HeldStream& s;
        size_t at = 0;
    };
    std::vector<int16_t> m_samples;
    int m_channels;
};

}  // namespace

// A streamed sound mixes to exactly what the same samples held whole mix to: from a start
// position, across the window's refills, round every repeat, at rates above and below its own.
TEST(Mixer, AStreamedSoundMixesAsItsSamplesHeldWhole) {
    for (int channels : {1, 2})
        for (int outputRate : {44100, 8000, 96000}) {
            auto whole = std::make_shared<rt::SoundData>();
            whole->name = "tune.wav";
            whole->sampleRate = 22050;
            whole->channels = channels;
            // Two seconds of sound for either channel count. Neighbouring samples lie far apart,
            // so a frame lost or repeated at a refill shows.
            for (int i = 0; i < 22050 * 2 * channels; ++i) whole->samples.push_back(int16_t((i * 7919) % 20000 - 10000));
            auto streamed = std::make_shared<rt::SoundData>(*whole);
            streamed->stream = std::make_shared<HeldStream>(whole->samples, channels);
            streamed->streamFrames = whole->frameCount();
            streamed->samples.clear();
            ASSERT_DOUBLE_EQ(streamed->lengthMs(), whole->lengthMs());
            for (double startMs : {0.0, 1234.5}) {
                rt::Mixer a(outputRate), b(outputRate);
                std::vector<int16_t> held = mixUntilEnded(a, a.start(whole, startMs, 3, 0.8, 0.3), 1000);
                // At 96000 Hz three passes from 0 make 576000 frames, so the limit of 400000 ends
                // both runs 16000 frames into the third pass.
                std::vector<int16_t> played = mixUntilEnded(b, b.start(streamed, startMs, 3, 0.8, 0.3), 1000);
                // Two silent outputs would also be equal, so more than a second of sound is
                // required first.
                EXPECT_GT(soundingFrames(held), size_t(outputRate));
                EXPECT_TRUE(played == held) << channels << " channels at " << outputRate << " Hz from " << startMs << " ms";
            }
        }
}

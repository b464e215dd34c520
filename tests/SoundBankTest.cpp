// The sound bank: the one the build makes holds every sound of the game's table, fit to
// play; a damaged bank adds nothing and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Library.h"
#include "runtime/SoundBank.h"

namespace {

// Every asset the game plays, at the highest volume it plays it.
const std::vector<std::pair<std::string, double>> Effects{
    {"click.wav", 0.3},     {"clickPlay.wav", 0.5},   {"true.wav", 0.2},        {"false.wav", 0.5},
    {"eat.wav", 1.8},       {"drink.wav", 1.3},       {"pump.wav", 0.8},        {"juice.wav", 1.2},
    {"mixer.wav", 0.6},     {"smile.wav", 0.7},       {"gel.wav", 0.8},         {"oksigen.wav", 2.5},
    {"heartbeat.wav", 1},   {"done3.wav", 0.8},       {"watera.wav", 0.7},      {"bedak.wav", 1.5},
    {"oil.wav", 1.3},       {"babylaugh.wav", 1},     {"cameraclick.wav", 1.5}, {"perfect.wav", 0.5},
    {"youdidit1.wav", 0.5}, {"letsmoregames.wav", 0.5}, {"chooseagame.wav", 0.5}};
// Kept apart from Effects because the built bank is held to other lengths here: at least 30 s for
// music, under 5 s for an effect. The streaming test walks this table too, so a tune added here
// must also be one the loader streams.
const std::vector<std::pair<std::string, double>> Music{
    {"bgm.wav", 0.5}, {"song1.wav", 0.5}, {"song2.wav", 0.5}, {"song3.wav", 0.5}};
// watera.wav is the one effect that repeats. A name missing from this list is checked as a
// one-shot, which must begin and end near silence, so a new looping sound has to be entered here
// as well as in its table.
const std::vector<std::string> Loops{"watera.wav", "bgm.wav", "song1.wav", "song2.wav", "song3.wav"};

// The largest jump between neighbouring samples: {0, 5, -3} gives 8. The subtraction is done in
// int, so a swing from -32768 to 32767 gives 65535 without wrapping. An empty or one-sample list
// gives 0.
int maxStep(const std::vector<int16_t>& s) {
    int m = 0;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

TEST(SoundBank, TheBuiltBankHoldsEverySoundOfTheGameFitToPlay) {
    rt::Library lib;
    std::string error;
    ASSERT_TRUE(rt::SoundBank::load(NEST_BINARY_DIR "/assets/sounds.pack", lib, &error)) << error;
    // 23 effects and 4 tunes make 27. No name stands in both tables, so this count together with
    // the lookup of each name below leaves no room for a sound the tables do not know.
    EXPECT_EQ(lib.soundNames().size(), Effects.size() + Music.size());
    for (bool music : {false, true})
        for (auto& [name, volume] : music ? Music : Effects) {
            auto s = lib.sound(name);
            ASSERT_NE(s, nullptr) << name;
            if (music)
                EXPECT_GE(s->lengthMs(), 30000) << name;
            else
                EXPECT_LT(s->lengthMs(), 5000) << name << " is an effect";
            EXPECT_GT(s->lengthMs(), 10) << name;
            int peak = 0;
            // The peak is kept as an int because -32768 has the magnitude 32768, one more than
            // int16_t can hold.
            for (int16_t v : s->allSamples()) peak = std::max(peak, std::abs(int(v)));
            // The limit is 95% of full scale, about 31128, after the volume is applied. For
            // oksigen.wav at 2.5 the stored peak may be 12451 at most, while the audibility check
            // further down asks for more than 8000. Raising a volume in the tables therefore
            // narrows the range the asset must fit.
            EXPECT_LE(peak * volume, 32767 * 0.95) << name << " clips at the volume the game plays it";
        }
    for (auto& name : lib.soundNames()) {
        // allSamples() is used and not the samples field, because a streamed tune leaves that
        // field empty.
        const std::vector<int16_t> samples = lib.sound(name)->allSamples();
        ASSERT_FALSE(samples.empty()) << name;
        bool loops = std::count(Loops.begin(), Loops.end(), name) != 0;
        int peak = 0;
        for (int16_t v : samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 8000) << name << " is audible";
        if (loops) {
            // Round the seam the wave moves no more than it does anywhere inside.
            int seam = std::abs(samples.front() - samples.back());
            // When a loop repeats, the last sample is followed directly by the first, so a seam
            // larger than the largest inner step would be heard as a click.
            EXPECT_LE(seam, maxStep(samples)) << name;
        } else {
            // One-shots begin and end at rest: no click at either end.
            EXPECT_LT(std::abs(int(samples.front())), 2000) << name;
            EXPECT_LT(std::abs(int(samples.back())), 500) << name;
        }
    }
}

// Builds a bank in memory: the four letters, the version, the number of entries, then the entries
// end to end. The count is taken from the list and so agrees with it; it starts at byte 8, which
// the damaged-bank test overwrites when it wants a count that is wrong.
std::vector<uint8_t> bank(const std::vector<std::vector<uint8_t>>& entries, uint32_t version = 1) {
    std::vector<uint8_t> b{'N', 'S', 'N', 'D'};
    // Writes the lowest byte first whatever the byte order of the machine: 1 becomes 1, 0, 0, 0.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    u32(version);
    u32(uint32_t(entries.size()));
    for (auto& e : entries) b.insert(b.end(), e.begin(), e.end());
    return b;
}

// One entry as the loader reads it: name length, name without a terminator, rate, channels,
// encoding, data size, data. Nothing is checked here, so a test can write a nonsensical entry on
// purpose. For a.wav the part before the data takes 4 + 5 + 4 + 2 + 2 + 4 = 21 bytes.
std::vector<uint8_t> entry(const std::string& name, uint32_t rate, uint16_t channels, uint16_t encoding,
                           const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    u32(uint32_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    u32(rate);
    // Channels and encoding are 16-bit fields whose high byte is written as 0, so a test value
    // must stay below 256 to arrive unchanged.
    b.push_back(uint8_t(channels));
    b.push_back(0);
    b.push_back(uint8_t(encoding));
    b.push_back(0);
    u32(uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(SoundBank, ReadsPcmAsWritten) {
    // Two stereo frames: (1, -2), (32767, -32768).
    auto good = bank({entry("a.wav", 44100, 2, 0, {1, 0, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80})});
    rt::Library lib;
    std::string error;
    ASSERT_TRUE(rt::SoundBank::loadBytes(good.data(), good.size(), lib, &error)) << error;
    auto s = lib.sound("a.wav");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sampleRate, 44100);
    EXPECT_EQ(s->channels, 2);
    // Encoding 0 is raw 16-bit samples, low byte first: FE FF is 0xFFFE, which is -2, and 00 80 is
    // -32768. Both ends of the range are there to show a lost sign or swapped bytes.
    EXPECT_EQ(s->samples, (std::vector<int16_t>{1, -2, 32767, -32768}));
}

TEST(SoundBank, ADamagedBankAddsNothingAndSaysWhy) {
    auto good = entry("a.wav", 22050, 1, 0, {1, 0, 2, 0});
    // The same entry twice, 12 + 25 + 25 = 62 bytes. Cutting off three leaves the second entry one
    // of its four data bytes, so the loader has already read a complete sound when it meets the
    // damage.
    auto full = bank({good, good});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "not a sound bank"},
        {"other file", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "not a sound bank"},
        {"newer version", bank({good}, 2), "unknown sound bank version"},
        {"cut short", std::vector<uint8_t>(full.begin(), full.end() - 3), "a.wav: truncated sound data"},
        {"more sounds than data", [&] { auto b = bank({good}); b[8] = 2; return b; }(), "bad sound name"},
        {"three channels", bank({good, entry("b.wav", 22050, 3, 0, {0, 0, 0, 0, 0, 0})}),
         "b.wav: bad rate or channel count"},
        {"half a frame", bank({entry("b.wav", 22050, 2, 0, {0, 0})}), "b.wav: partial sample frame"},
        {"unknown encoding", bank({entry("b.wav", 22050, 1, 7, {0, 0})}), "b.wav: unknown encoding 7"},
        {"broken ogg", bank({entry("b.wav", 22050, 1, 1, {'O', 'g', 'g', 'S', 1, 2, 3})}),
         "b.wav: undecodable Ogg Vorbis data"},
    };
    for (const Case& c : cases) {
        rt::Library lib;
        std::string error;
        EXPECT_FALSE(rt::SoundBank::loadBytes(c.bytes.data(), c.bytes.size(), lib, &error)) << c.what;
        // The expected text is compared as a prefix, so the loader may add detail after it without
        // breaking a case.
        EXPECT_EQ(error.substr(0, std::strlen(c.message)), c.message) << c.what;
        // This matters most for the cases whose first entry is good: a loader that added sounds as
        // it read them would leave a.wav behind.
        EXPECT_TRUE(lib.soundNames().empty()) << c.what;
    }
    rt::Library lib;
    std::string error;
    // A file that cannot be found is told apart from one that is damaged, and the message carries
    // the path.
    EXPECT_FALSE(rt::SoundBank::load("/nonexistent/sounds.pack", lib, &error));
    EXPECT_EQ(error, "/nonexistent/sounds.pack: the sound bank does not exist");
}

}  // namespace

// Start-up reads the bank without decoding a stream; a sound's samples are made when it is
// first played and let go once nothing has played them for a while. Lengths are known from
// the start and are those of the decoded samples, so game timing does not depend on it.
TEST(SoundBank, StreamsAreDecodedWhenFirstPlayedAndLetGoWhenIdle) {
    rt::Library lib;
    std::string error;
    ASSERT_TRUE(rt::SoundBank::load(NEST_BINARY_DIR "/assets/sounds.pack", lib, &error)) << error;
    EXPECT_EQ(lib.decodedSoundBytes(), 0u) << "a stream was decoded when the bank was read";
    for (const std::string& name : lib.soundNames()) {
        // The length must be asked for before sound() decodes anything, or it would not show that
        // the bank alone supplies it. An unknown name becomes -1, which cannot match a real
        // length.
        const double before = lib.soundLengthMs(name).value_or(-1);
        auto s = lib.sound(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_DOUBLE_EQ(before, s->lengthMs()) << name;
    }
    // The pointer taken in each round of the loop above is gone by now, so nothing holds a sound
    // and IdleFrames frames are enough to empty the library.
    for (int i = 0; i < rt::Library::IdleFrames; ++i) lib.endFrame();
    EXPECT_EQ(lib.decodedSoundBytes(), 0u);

    std::shared_ptr<const rt::SoundData> effect = lib.sound("chooseagame.wav");  // an Ogg effect, decoded whole
    ASSERT_NE(effect, nullptr);
    ASSERT_FALSE(effect->stream);
    // A copy, because the library's samples are let go further down and the second decode is
    // compared with this one.
    const std::vector<int16_t> first = effect->samples;
    // Two bytes for each 16-bit sample. The figure can be exact because the library held no other
    // decoded sound at this point.
    EXPECT_EQ(lib.decodedSoundBytes(), first.size() * 2);
    for (int i = 0; i < 3 * rt::Library::IdleFrames; ++i) lib.endFrame();
    EXPECT_EQ(lib.decodedSoundBytes(), first.size() * 2) << "let go while a voice still plays it";
    // Compares the pointers and not the contents: a second decode would give equal samples at
    // another address.
    EXPECT_EQ(lib.sound("chooseagame.wav"), effect) << "decoded twice while held";
    effect.reset();
    // Idle time counts from the release of the last holder. The frames that passed while effect
    // was held do not count, or the sound would be gone already. One frame short of the limit it
    // must still be there, and the next frame drops it.
    for (int i = 0; i < rt::Library::IdleFrames - 1; ++i) lib.endFrame();
    EXPECT_GT(lib.decodedSoundBytes(), 0u) << "let go before it was idle";
    lib.endFrame();
    EXPECT_EQ(lib.decodedSoundBytes(), 0u);
    EXPECT_EQ(lib.sound("chooseagame.wav")->samples, first);
}

// The tunes are never decoded whole: a cursor reads them in pieces, and what it reads, from
// the start or from a frame it seeks to, is what decoding the stream whole gives.
TEST(SoundBank, TheTunesAreStreamedAndStreamTheSamplesOfTheWholeDecode) {
    // Both libraries read the same file. With the loader's default limit the tunes come as
    // streams; the 1e9 passed for the second makes it hold them decoded whole, as the reference to
    // compare with.
    rt::Library streamed, whole;
    std::string error;
    ASSERT_TRUE(rt::SoundBank::load(NEST_BINARY_DIR "/assets/sounds.pack", streamed, &error)) << error;
    ASSERT_TRUE(rt::SoundBank::load(NEST_BINARY_DIR "/assets/sounds.pack", whole, &error, 1e9)) << error;
    for (const auto& [name, volume] : Music) {
        std::shared_ptr<const rt::SoundData> tune = streamed.sound(name), decoded = whole.sound(name);
        ASSERT_TRUE(tune && decoded) << name;
        ASSERT_TRUE(tune->stream) << name << " is decoded whole";
        EXPECT_TRUE(tune->samples.empty()) << name;
        EXPECT_FALSE(decoded->stream);
        EXPECT_EQ(tune->frameCount(), decoded->frameCount()) << name;
        EXPECT_DOUBLE_EQ(tune->lengthMs(), decoded->lengthMs()) << name;
        const std::vector<int16_t>& all = decoded->samples;
        // In pieces of uneven sizes, the last one asking past the end.
        std::unique_ptr<rt::SoundCursor> c = tune->stream->open();
        ASSERT_TRUE(c);
        std::vector<int16_t> read;
        // The sizes run 1, 8, 57, 400, 2801, 4599 and so on. The remainder plus one keeps n
        // between 1 and 5003, so a read never asks for nothing. n counts frames, while read and
        // all count single samples, hence the factor of the channel count.
        for (int n = 1; read.size() < all.size(); n = n * 7 % 5003 + 1) {
            std::vector<int16_t> piece(size_t(n) * size_t(tune->channels));
            int got = c->read(piece.data(), n);
            // Must stop the test: with no frames coming in, read would not grow and the loop would
            // not end.
            ASSERT_GT(got, 0) << name << " ended early";
            // read() may give fewer frames than asked for, so just the first got frames of the
            // piece are kept.
            read.insert(read.end(), piece.begin(), piece.begin() + ptrdiff_t(got) * tune->channels);
        }
        EXPECT_TRUE(read == all) << name << ": the streamed samples differ from the whole decode";
        int16_t past[8];
        EXPECT_EQ(c->read(past, 8), 0) << name;
        // The cursor stands at the end when this begins, so the first seek also shows that an
        // exhausted cursor can be used again. frameCount() - 3 is the last place from which three
        // whole frames can be read.
        for (int64_t at : {int64_t(0), int64_t(1), int64_t(12345), int64_t(decoded->frameCount() / 2), int64_t(decoded->frameCount() - 3)}) {
            ASSERT_TRUE(c->seek(at)) << name << " at " << at;
            std::vector<int16_t> piece(size_t(3) * size_t(tune->channels));
            ASSERT_EQ(c->read(piece.data(), 3), 3) << name << " at " << at;
            EXPECT_TRUE(std::equal(piece.begin(), piece.end(), all.begin() + ptrdiff_t(at) * tune->channels)) << name << " after a seek to " << at;
        }
    }
    // A tune played holds no samples in the library.
    auto tune = streamed.sound("bgm.wav");
    // The count stays 0 although tune is still held, so a streamed sound adds nothing to it.
    EXPECT_EQ(streamed.decodedSoundBytes(), 0u);
}

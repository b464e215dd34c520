// The named-sound registry over the recording port: its table, its invariants and its errors.
#include <functional>

#include "SoundTestFixture.h"
#include "sound/SoundManager.h"

namespace {

// Each test works on its own registry and not the shared one, so ids and mute state do not carry
// over from test to test.
class SoundManagerTest : public SoundStageTest {
protected:
    SoundManagerTest() {
        addSound("short.wav", 100);  // three ticks
        addSound("long.wav", 10000);
    }
    std::shared_ptr<Sound> sound(const std::string& asset) { return Sound::fromLibrary(asset); }
    SoundManager reg;
};

TEST_F(SoundManagerTest, MisuseThrowsItsFixedTextAndChangesNothing) {
    // A is added but not played, B is not even added. Between them they reach both kinds of
    // misuse: an unknown id, and a known id without a channel.
    reg.addSound("A", sound("short.wav"));
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"removeSound", [&] { reg.removeSound("B"); },
         "The sound you are trying to remove is not in the sound manager"},
        {"playSound", [&] { reg.playSound("B"); },
         "The sound you are trying to play (B) is not in the Sound Manager. Try adding it to the Sound Manager first."},
        {"setVolume", [&] { reg.setVolume("A", 0.5); }, "This sound (id = A ) is not currently playing"},
        {"getSoundChannel", [&] { reg.getSoundChannel("A"); },
         "You are trying to get a non-existent soundChannel. Play the sound first in order to assign a channel."},
        {"getSoundTransform", [&] { reg.getSoundTransform("A"); },
         "You are trying to get a non-existent soundTransform. Play the sound first in order to assign a transform."},
        {"getSoundVolume", [&] { reg.getSoundVolume("A"); },
         "You are trying to get a non-existent volume. Play the sound first in order to assign a volume."},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Records the failure without throwing, so the state checks below and the remaining
            // cases still run.
            ADD_FAILURE() << c.what << " did not fail";
        } catch (const SoundManager::Error& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
        EXPECT_TRUE(reg.soundIsAdded("A")) << c.what;
        EXPECT_FALSE(reg.soundIsAdded("B")) << c.what;
        EXPECT_FALSE(reg.soundIsPlaying("A")) << c.what;
    }
    // None of the failed calls got as far as the audio port.
    EXPECT_TRUE(audio.log().empty());
    // The operations that never fail.
    reg.stopSound("B");
    // Nothing is playing here, and a throw from any of these calls would fail the test.
    reg.stopAllSounds();
    reg.setGlobalVolume(0.3);
    reg.muteAll(false);
}

TEST_F(SoundManagerTest, OneShotPlaysItsLengthAndItsRecordGoesBetweenTicks) {
    reg.addSound("A", sound("short.wav"));
    // After the id come volume, start in milliseconds, number of plays and pan.
    reg.playSound("A", 0.8, 0, 1, -0.5);
    ASSERT_EQ(audio.started().size(), 1u);
    auto s = audio.started()[0];
    EXPECT_EQ(s.asset, "short.wav");
    EXPECT_DOUBLE_EQ(s.volume, 0.8);
    EXPECT_DOUBLE_EQ(s.pan, -0.5);
    EXPECT_EQ(s.plays, 1);
    EXPECT_TRUE(reg.soundIsPlaying("A"));
    EXPECT_DOUBLE_EQ(reg.getSoundVolume("A"), 0.8);
    EXPECT_DOUBLE_EQ(reg.getSoundTransform("A").pan, -0.5);

    ticks(3);  // the voice ends as the third tick's clock reaches 100 ms
    EXPECT_EQ(sounding("short.wav"), 0);
    EXPECT_TRUE(reg.soundIsPlaying("A")) << "the end notice waits for the next tick";
    ticks(1);
    EXPECT_FALSE(reg.soundIsPlaying("A"));
    EXPECT_TRUE(reg.soundIsAdded("A"));
    // The voice has ended and its record is gone: stopping is harmless, while asking for the
    // channel still throws.
    reg.stopSound("A");
    EXPECT_THROW(reg.getSoundChannel("A"), SoundManager::Error);
}

TEST_F(SoundManagerTest, ReplayingAnIdTracksOnlyTheLatestChannel) {
    addSound("mid.wav", 200);
    reg.addSound("A", sound("mid.wav"));
    // 200 ms are six ticks. The first voice runs from tick 0 to 6 and the second from tick 3 to 9.
    // At tick 7 the notice of the first has arrived and must not erase the record that now belongs
    // to the second.
    reg.playSound("A");
    ticks(3);
    reg.playSound("A");
    EXPECT_EQ(sounding("mid.wav"), 2);
    // The first ends at 200 ms: its notice finds no record, the id plays on.
    ticks(4);
    EXPECT_EQ(sounding("mid.wav"), 1);
    EXPECT_TRUE(reg.soundIsPlaying("A"));
    ticks(3);
    EXPECT_EQ(sounding("mid.wav"), 0);
    ticks(1);
    EXPECT_FALSE(reg.soundIsPlaying("A"));

    // stopSound reaches only the second of two.
    reg.playSound("A");
    reg.playSound("A");
    reg.stopSound("A");
    EXPECT_EQ(sounding("mid.wav"), 1);
    EXPECT_FALSE(reg.soundIsPlaying("A"));
}

TEST_F(SoundManagerTest, MutedPlayStartsSilentAndUnmutingRestoresItsVolume) {
    reg.addSound("A", sound("long.wav"));
    reg.muteAll();
    EXPECT_TRUE(reg.isMuted());
    reg.playSound("A", 0.7, 0, 1, 0.4);
    EXPECT_DOUBLE_EQ(voiceOf("long.wav").volume, 0);
    EXPECT_DOUBLE_EQ(voiceOf("long.wav").pan, 0.4);
    // Two volumes are kept: the one asked for, 0.7, and the one heard, 0 while muted. Unmuting can
    // restore the sound because muting leaves the first untouched.
    EXPECT_DOUBLE_EQ(reg.getSoundVolume("A"), 0.7);
    EXPECT_DOUBLE_EQ(reg.getSoundTransform("A").volume, 0);
    ticks(10);
    reg.muteAll(false);
    EXPECT_DOUBLE_EQ(voiceOf("long.wav").volume, 0.7);
    // Ten ticks are about 333 ms, so the position ran on during the mute.
    EXPECT_GT(voiceOf("long.wav").positionMs, 300) << "muting does not pause";
}

TEST_F(SoundManagerTest, VolumeOperationsReturnThePanToCentre) {
    struct Case {
        const char* what;
        std::function<void()> call;
        // heard is the volume of the voice and recorded the one the registry remembers. They
        // differ for muteAll(true) alone. The 1.5 shows that a volume above 1 is not cut down.
        double heard, recorded;
    } cases[] = {
        {"setVolume", [&] { reg.setVolume("A", 0.25); }, 0.25, 0.25},
        {"setGlobalVolume", [&] { reg.setGlobalVolume(1.5); }, 1.5, 1.5},
        {"muteAll(false)", [&] { reg.muteAll(false); }, 0.9, 0.9},
        {"muteAll(true)", [&] { reg.muteAll(true); }, 0, 0.9},
    };
    reg.addSound("A", sound("long.wav"));
    for (const Case& c : cases) {
        // Clears a mute left by an earlier case, so that the cases may stand in any order. It
        // comes before playSound because it would also reset the pan of a playing sound.
        reg.muteAll(false);
        reg.playSound("A", 0.9, 0, 1, -1);
        c.call();
        EXPECT_DOUBLE_EQ(reg.getSoundTransform("A").pan, 0) << c.what;
        EXPECT_DOUBLE_EQ(reg.getSoundTransform("A").volume, c.heard) << c.what;
        EXPECT_DOUBLE_EQ(reg.getSoundVolume("A"), c.recorded) << c.what;
        EXPECT_DOUBLE_EQ(voiceOf("long.wav").pan, 0) << c.what;
        EXPECT_DOUBLE_EQ(voiceOf("long.wav").volume, c.heard) << c.what;
        reg.stopSound("A");
    }
}

TEST_F(SoundManagerTest, RemovingAPlayingIdLeavesItsVoiceToEnd) {
    reg.addSound("A", sound("short.wav"));
    reg.playSound("A");
    reg.removeSound("A");
    EXPECT_FALSE(reg.soundIsAdded("A"));
    EXPECT_FALSE(reg.soundIsPlaying("A"));
    EXPECT_EQ(sounding("short.wav"), 1);
    // The id is free again after removal, and the new voice is the one the registry tracks.
    // stopAllSounds therefore silences one of the two.
    reg.addSound("A", sound("short.wav"));
    reg.playSound("A");
    EXPECT_EQ(sounding("short.wav"), 2);
    reg.stopAllSounds();
    EXPECT_EQ(sounding("short.wav"), 1) << "the untracked voice is out of reach";
}

// A pass lasts from the start position to the end of the 10 s asset, and 0 loops plays once just
// as 1 does. Three loops from 5 s make 3 x 5 s = 15 s, or 450 ticks. After 180 ticks, 6 s, the
// first pass of 5 s is over and the second is 1 s in, so the position is 5000 + 1000 = 6000.
TEST_F(SoundManagerTest, LoopCountsAndStartPositions) {
    struct Case {
        int loops;
        double startMs;
        int endTick;           // tick at which the 10 s voice ends; 0: still sounding at tick 500
        double positionAt6s;   // position after 180 ticks, or -1 when ended by then
    } cases[] = {
        {0, 0, 300, 6000},
        {1, 0, 300, 6000},
        {1, 5000, 150, -1},
        {3, 5000, 450, 6000},      // every repeat begins 5 s in
        {999, 5000, 0, 6000},
        {999, 9000, 0, 9000},      // 180 ticks = six repeats of 1 s
    };
    reg.addSound("A", sound("long.wav"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " from " << c.startMs);
        // A case with 999 loops is still sounding when its 500 ticks are up. It has to be stopped,
        // and the log cleared, so that the first start on record belongs to the case at hand.
        reg.stopAllSounds();
        audio.clearLog();
        reg.playSound("A", 1, c.startMs, c.loops);
        EXPECT_DOUBLE_EQ(audio.started().at(0).startMs, c.startMs);
        int endTick = 0;
        for (int t = 1; t <= 500 && endTick == 0; ++t) {
            ticks(1);
            // The case marked -1 has ended by tick 180, and getSoundChannel throws for an id that
            // has no channel.
            if (t == 180 && c.positionAt6s >= 0) {
                EXPECT_NEAR(reg.getSoundChannel("A")->position(), c.positionAt6s, 1e-3);
            }
            if (sounding("long.wav") == 0) endTick = t;
        }
        EXPECT_EQ(endTick, c.endTick);
    }
}

TEST_F(SoundManagerTest, NoChannelMeansNothingPlaysAndNothingFails) {
    reg.addSound("A", sound("short.wav"));
    audio.setRefuseStarts(true);
    reg.playSound("A");
    EXPECT_FALSE(reg.soundIsPlaying("A"));
    // Lifted before the next part, so that the missing port alone accounts for the silence there.
    audio.setRefuseStarts(false);

    // Making this stage is enough to change where reg plays: the next playSound no longer reaches
    // the fixture's audio port.
    rt::Stage silent;  // a stage without an audio port
    reg.playSound("A");
    EXPECT_FALSE(reg.soundIsPlaying("A"));
}

TEST_F(SoundManagerTest, RegistriesAreIndependentAndTheSharedOneIsOne) {
    EXPECT_EQ(&SoundManager::getInstance(), &SoundManager::getInstance());
    SoundManager other;
    reg.addSound("A", sound("long.wav"));
    other.addSound("A", sound("long.wav"));
    reg.muteAll();
    // The same id in another registry, played while reg is muted: neither the mute nor the playing
    // state may cross over.
    other.playSound("A", 0.5);
    EXPECT_FALSE(other.isMuted());
    EXPECT_FALSE(reg.soundIsPlaying("A"));
    EXPECT_FALSE(SoundManager::getInstance().soundIsAdded("A"));
    EXPECT_DOUBLE_EQ(voiceOf("long.wav").volume, 0.5);
}

}  // namespace

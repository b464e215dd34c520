// The game sound front over the recording port: music, pause and resume, effects, delays,
// mute and the mute button.
#include "SoundTestFixture.h"
#include "TakeReports.h"
#include "runtime/MovieClip.h"
#include "sound/SoundButton.h"
#include "state/DataGame.h"

namespace {

// Lengths are in milliseconds and are part of the tests' arithmetic: the 40 s songs leave 10 s to
// play after a resume at 30 s, and the 2 s of watera.wav must be shorter than the wait in the loop
// test.
class SoundGameTest : public SoundStageTest {
protected:
    SoundGameTest() {
        for (const char* song : {"bgm.wav", "song1.wav", "song2.wav"}) addSound(song, 40000);
        addSound(DataGame::CLICKSOUND, 100);
        addSound("perfect.wav", 1000);
        addSound(DataGame::LETSMG, 1500);
        addSound("watera.wav", 2000);
        // The frame handler of the window manager gives the front its tick first thing.
        stage.addEnterFrameListener([] { SoundGame::checkDelaySFX(); });
    }
    // Needs at least one start in the record, since back() on an empty list is undefined. The
    // record is returned by value and stays valid as more sounds start.
    rt::HeadlessAudio::Record lastStart() const { return audio.started().back(); }
};

TEST_F(SoundGameTest, NewMusicReplacesTheOldFromItsStartRepeating) {
    SoundGame::playBGM("", DataGame::MENU, DataGame::MENUVOL);
    EXPECT_TRUE(SoundGame::BGM.soundIsPlaying("bgm.wav")) << "an empty id is the asset name";
    // The same asset now sounds twice, once under its own name from the empty id and once under
    // SOUNDSONG. The next playBGM replaces the second, which is why one voice of bgm.wav is left.
    SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);
    ticks(30);
    SoundGame::playBGM("SOUNDSONG", "song1.wav", 0.5);
    EXPECT_EQ(sounding("bgm.wav"), 1) << "only the music under the same id is replaced";
    EXPECT_EQ(sounding("song1.wav"), 1);
    auto s = lastStart();
    EXPECT_EQ(s.asset, "song1.wav");
    EXPECT_DOUBLE_EQ(s.startMs, 0);
    EXPECT_EQ(s.plays, 999);
    EXPECT_DOUBLE_EQ(s.volume, 0.5);
    EXPECT_EQ(SoundGame::objBGM.name, "song1.wav");
    // Replacing music is no pause: the 30 ticks already played are not saved as a position to
    // resume from.
    EXPECT_DOUBLE_EQ(SoundGame::bgmPos, 0);
}

TEST_F(SoundGameTest, MusicBoxPauseAndResumePositions) {
    SoundGame::playBGM("SOUNDSONG", "song1.wav", 0.5);
    // 900 ticks at 30 to the second.
    ticks(900);  // 30 s
    SoundGame::stopBGM("SOUNDSONG");
    EXPECT_NEAR(SoundGame::bgmPos, 30000, 1e-3);
    EXPECT_EQ(sounding("song1.wav"), 0);

    SoundGame::stopBGM("SOUNDSONG");  // nothing playing: the saved position stays
    EXPECT_NEAR(SoundGame::bgmPos, 30000, 1e-3);

    // The steps share one state and must run in this order: each resumes what the one before it
    // left playing, and the last relies on song2.wav being the latest music.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* asset;
    } steps[] = {
        {"play after pause", [] { SoundGame::resumeBGM("SOUNDSONG"); }, "song1.wav"},
        {"play again without pause", [] { SoundGame::resumeBGM("SOUNDSONG"); }, "song1.wav"},
        {"next song, then play", [] {
             SoundGame::playBGM("SOUNDSONG", "song2.wav", 0.5);
             SoundGame::resumeBGM("SOUNDSONG");
         }, "song2.wav"},
        {"empty id is the latest music", [] { SoundGame::resumeBGM(""); }, "song2.wav"},
    };
    for (const Step& step : steps) {
        // Two more seconds pass before each step. A resume from the current position and not the
        // saved one would then start at 32000 or later and fail the check.
        ticks(60);
        step.act();
        auto s = lastStart();
        EXPECT_EQ(s.asset, step.asset) << step.what;
        EXPECT_NEAR(s.startMs, 30000, 1e-3) << step.what;
        EXPECT_EQ(s.plays, 999) << step.what;
        EXPECT_DOUBLE_EQ(s.volume, 0.5) << step.what;
        // The first letter picks out the empty-id step. Its music starts under another id, beside
        // what SOUNDSONG plays, so two voices sound; the other steps replace their own. A new step
        // whose text begins with e would be expected to leave two as well.
        EXPECT_EQ(audio.playing().size(), step.what[0] == 'e' ? 2u : 1u) << step.what;
    }
    // Every repeat of the resumed music starts again at the saved position.
    SoundGame::resumeBGM("SOUNDSONG");
    ticks(300 + 150);  // the 10 s from 30 s to the end, then 5 s more
    // 30 s plus the 5 s since the repeat. A repeat from the beginning of the song would stand at
    // 5000.
    EXPECT_NEAR(SoundGame::BGM.getSoundChannel("SOUNDSONG")->position(), 35000, 1e-3);
}

TEST_F(SoundGameTest, DelayedEffectStartsOnTheSeventeenthFrameAfterQueueing) {
    uint64_t queuedAt = 0;
    // Added after the fixture's listener, so on tick 5 the delay check has already run when the
    // effects are queued. The first countdown falls on tick 6 and the seventeenth on tick 22,
    // which is 5 + 17. With the check running after this listener the effect would start a tick
    // early.
    stage.addEnterFrameListener([&] {
        if (stage.tickCount() != 5) return;
        queuedAt = stage.tickCount();
        SoundGame::playSFX("PERFECT", "perfect.wav", DataGame::LETSMGVOL);
        SoundGame::playSFX("PLAYMGSOUND", DataGame::LETSMG, DataGame::LETSMGVOL, 17);
    });
    ticks(40);
    auto started = audio.started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].asset, "perfect.wav");
    EXPECT_EQ(started[0].tick, queuedAt);
    EXPECT_EQ(started[0].plays, 1);
    EXPECT_EQ(started[1].asset, "letsmoregames.wav");
    EXPECT_EQ(started[1].tick, queuedAt + 17);
    EXPECT_EQ(started[1].plays, 0) << "a delayed one-shot plays once";
    EXPECT_TRUE(SoundGame::delaySFX.empty());
}

TEST_F(SoundGameTest, DueEffectsOfOneFrameAllStartInQueueOrder) {
    SoundGame::playSFX("A", "perfect.wav", 1, 1);
    SoundGame::playSFX("B", DataGame::CLICKSOUND, 0.3, 1);
    SoundGame::playSFX("C", DataGame::LETSMG, 1, 2);
    SoundGame::playSFXLoop("D", "watera.wav", 0.7, 1);
    // Called directly, so exactly one countdown takes place. A, B and D go from 1 to 0 and start;
    // C goes from 2 to 1 and stays. A and B stand side by side in the queue, so removing one due
    // entry must not skip the next.
    SoundGame::checkDelaySFX();
    auto started = audio.started();
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].asset, "perfect.wav");
    EXPECT_EQ(started[1].asset, "click.wav");
    EXPECT_EQ(started[2].asset, "watera.wav");
    EXPECT_EQ(started[2].plays, 999);
    ASSERT_EQ(SoundGame::delaySFX.size(), 1u);
    EXPECT_EQ(SoundGame::delaySFX[0].name, "C");
    EXPECT_EQ(SoundGame::delaySFX[0].time, 1);
}

TEST_F(SoundGameTest, MutedEffectStartsSilentAndUnmutingMakesItAudible) {
    SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);
    SoundGame::muteSound();
    EXPECT_DOUBLE_EQ(voiceOf("bgm.wav").volume, 0);
    // Started after the mute, a one-shot still gets a voice, at volume 0, and keeps its own 0.5
    // for the unmute. A loop asked for under a mute is treated differently, as the next test
    // shows.
    SoundGame::playSFX("PERFECT", "perfect.wav", 0.5);
    EXPECT_DOUBLE_EQ(voiceOf("perfect.wav").volume, 0);
    ticks(10);
    SoundGame::unmuteSound();
    EXPECT_DOUBLE_EQ(voiceOf("perfect.wav").volume, 0.5);
    EXPECT_DOUBLE_EQ(voiceOf("bgm.wav").volume, 0.5);
    EXPECT_FALSE(SoundGame::isMuted) << "only the button writes the flag";
}

TEST_F(SoundGameTest, LoopAskedForWhileMutedNeverStarts) {
    // The flag and the muting of the sounds are two separate things, and the test sets both, which
    // is the state the mute button leaves behind.
    SoundGame::isMuted = true;
    SoundGame::muteSound();
    SoundGame::playSFXLoop("SOUNDSHOWER", "watera.wav", 0.7);
    SoundGame::playSFXLoop("SOUNDSHOWER", "watera.wav", 0.7, 3);
    EXPECT_FALSE(SoundGame::SFX.soundIsAdded("SOUNDSHOWER"));
    EXPECT_TRUE(SoundGame::delaySFX.empty());
    SoundGame::isMuted = false;
    SoundGame::unmuteSound();
    // Longer than the delay of 3 asked for above, so a loop that had been queued in spite of the
    // mute would have started by now.
    ticks(5);
    EXPECT_TRUE(audio.started().empty());

    SoundGame::playSFXLoop("SOUNDSHOWER", "watera.wav", 0.7);
    // 90 ticks are 3 s, longer than the asset, so a voice still playing has to be a repeat.
    ticks(90);  // the 2 s loop goes round
    EXPECT_TRUE(SoundGame::SFX.soundIsPlaying("SOUNDSHOWER"));
    SoundGame::stopSFXLoop("SOUNDSHOWER");
    // Stopping an id that was not used must pass quietly.
    SoundGame::stopSFXLoop("NEVERUSED");
    EXPECT_FALSE(SoundGame::SFX.soundIsPlaying("SOUNDSHOWER"));
    EXPECT_EQ(sounding("watera.wav"), 0);
}

TEST_F(SoundGameTest, AnEffectIdKeepsItsFirstAssetAndUnknownAssetsStaySilent) {
    SoundGame::playSFX("SOUNDCLICK", DataGame::CLICKSOUND, DataGame::CLICKVOL);
    // The id is already bound to click.wav, so the new asset name is ignored, but the new volume
    // of 1 is taken.
    SoundGame::playSFX("SOUNDCLICK", "perfect.wav", 1);
    auto started = audio.started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].asset, "click.wav");
    EXPECT_DOUBLE_EQ(started[1].volume, 1);

    TakeReports said;
    // Six requests for two absent assets must give two lines. OTHER shows that the report goes by
    // asset and not by id; the last call shows that a failed request does not bind NOPE to its
    // first asset, since gone.wav is then looked up too.
    SoundGame::playSFX("NOPE", "missing.wav", 1);
    SoundGame::playSFX("NOPE", "missing.wav", 1, 4);
    SoundGame::playSFX("OTHER", "missing.wav", 1);
    SoundGame::playSFXLoop("NOPE", "missing.wav", 1);
    SoundGame::playBGM("", "missing.wav");
    SoundGame::playSFX("NOPE", "gone.wav", 1);
    // Once for each asset, never thrown: without the sound file every click would add a line.
    EXPECT_EQ(said.lines, (std::vector<std::string>{"sound: no asset 'missing.wav' in the sound library",
                                                     "sound: no asset 'gone.wav' in the sound library"}));
    EXPECT_FALSE(SoundGame::SFX.soundIsAdded("NOPE"));
    EXPECT_TRUE(SoundGame::delaySFX.empty());
    EXPECT_EQ(audio.started().size(), 2u);
}

TEST_F(SoundGameTest, MuteButtonShowsAndSwitchesTheGameWideMute) {
    // The library needs a symbol of this name before the stage can create the button. Two frames
    // are enough: frame 1 shows sound on, frame 2 muted.
    rt::SymbolDef def;
    def.name = "SoundButton";
    def.totalFrames = 2;
    stage.library().addSymbol(def);
    SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);

    struct Case {
        bool mutedBefore;
        int frameAtCreation, frameAfterClick;
        double musicAfterClick;
    } cases[] = {{false, 1, 2, 0}, {true, 2, 1, 0.5}};
    for (const Case& c : cases) {
        SoundGame::isMuted = c.mutedBefore;
        // Setting the flag alone changes no volume, so the sounds are brought into line with it
        // before the button is made.
        c.mutedBefore ? SoundGame::muteSound() : SoundGame::unmuteSound();
        std::unique_ptr<rt::MovieClip> button = stage.create("SoundButton");
        // A plain clip would have the same frames; the cast proves that the name produced the
        // button class.
        ASSERT_NE(dynamic_cast<SoundButton*>(button.get()), nullptr);
        EXPECT_EQ(button->currentFrame(), c.frameAtCreation);
        rt::Event click{rt::Events::Click, button.get(), button.get()};
        button->dispatchEvent(click);
        EXPECT_EQ(SoundGame::isMuted, !c.mutedBefore);
        EXPECT_EQ(button->currentFrame(), c.frameAfterClick);
        EXPECT_DOUBLE_EQ(voiceOf("bgm.wav").volume, c.musicAfterClick);
        EXPECT_EQ(SoundGame::SFX.isMuted(), !c.mutedBefore);
    }
    // The one start on record is the music from the top of the test, so neither click added
    // another.
    EXPECT_EQ(audio.started().size(), 1u) << "the button makes no sound of its own";
}

}  // namespace

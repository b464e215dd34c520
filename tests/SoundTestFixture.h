// A stage on the recording audio port, with sounds of given lengths made in code. Sounds are
// sampled at 1000 Hz so that one sample is one millisecond.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/HeadlessAudio.h"
#include "runtime/Stage.h"
#include "sound/SoundGame.h"

class SoundStageTest : public ::testing::Test {
protected:
    SoundStageTest() : stage(rt::Platform{nullptr, &audio, nullptr, nullptr}) {
        audio.setTickSource([this] { return stage.tickCount(); });
        stage.setDrawEnabled(false);
        SoundGame::reset();
    }
    ~SoundStageTest() override { SoundGame::reset(); }

    void addSound(const std::string& name, int lengthMs) {
        auto data = std::make_shared<rt::SoundData>();
        data->name = name;
        data->sampleRate = 1000;
        data->channels = 1;
        data->samples.assign(size_t(lengthMs), 0);
        stage.library().addSound(data);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) stage.runFrame();
    }
    // The port's current setting of the only voice of an asset that sounds now.
    rt::HeadlessAudio::Playing voiceOf(const std::string& asset) const {
        for (auto& p : audio.playing())
            if (p.asset == asset) return p;
        ADD_FAILURE() << asset << " is not sounding";
        return {};
    }
    int sounding(const std::string& asset) const {
        int n = 0;
        for (auto& p : audio.playing()) n += p.asset == asset;
        return n;
    }

    rt::HeadlessAudio audio;
    rt::Stage stage;
};

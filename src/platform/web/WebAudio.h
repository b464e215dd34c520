// Web back end of the audio port, on Web Audio: one buffer source per voice through a gain
// and a stereo panner. The audio context is made on the page's first user gesture, as
// browsers require; voices started before it are followed silently on the page's clock
// and join the context where they would be by then. While the page is hidden the context
// is suspended, so positions and end notices stop with it.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioPort.h"

namespace web {

class WebAudio : public rt::AudioPort {
public:
    WebAudio();

    rt::VoiceId start(std::shared_ptr<const rt::SoundData> sound, double startMs, int plays, double volume,
                      double pan) override;
    void stop(rt::VoiceId voice) override;
    void setVolume(rt::VoiceId voice, double volume, double pan) override;
    double positionMs(rt::VoiceId voice) const override;
    bool isPlaying(rt::VoiceId voice) const override;
    void stopAll() override;
    std::vector<rt::VoiceId> takeEnded() override;

    void unlock();                    // inside a user gesture: make or resume the context
    void setPaused(bool paused);      // page hidden: suspend the context; shown: resume it
    std::string contextState() const; // "none", "suspended", "running" or "closed"

private:
    struct Registered {
        std::string name;
        size_t frames = 0;
        int buffer = 0;
    };
    int bufferFor(const rt::SoundData& sound);
    std::map<const rt::SoundData*, Registered> m_buffers;   // sounds copied into the page, by the library's instance
};

}  // namespace web

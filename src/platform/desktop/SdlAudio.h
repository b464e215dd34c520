// The desktop audio port: an SDL audio device (stereo 16-bit) fed by our Mixer from SDL's
// audio thread. open() returns nullptr when there is no device; the game then plays on
// silently (every start finds no channel).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioPort.h"
#include "platform/Mixer.h"

namespace rt {

class SdlAudio : public AudioPort {
public:
    // Opens the default device (SDL_AUDIODRIVER chooses the driver); error says why not.
    static std::unique_ptr<SdlAudio> open(std::string* error = nullptr);
    ~SdlAudio() override;                        // closes the device and SDL's audio subsystem

    VoiceId start(std::shared_ptr<const SoundData> sound, double startMs, int plays, double volume,
                  double pan) override;
    void stop(VoiceId voice) override { m_mixer->stop(voice); }
    void setVolume(VoiceId voice, double volume, double pan) override { m_mixer->setVolume(voice, volume, pan); }
    double positionMs(VoiceId voice) const override { return m_mixer->positionMs(voice); }
    bool isPlaying(VoiceId voice) const override { return m_mixer->isPlaying(voice); }
    void stopAll() override { m_mixer->stopAll(); }
    std::vector<VoiceId> takeEnded() override { return m_mixer->takeEnded(); }

    int outputRate() const { return m_mixer->outputRate(); }

private:
    SdlAudio() = default;
    static void fill(void* self, uint8_t* stream, int bytes);  // SDL's audio thread

    uint32_t m_device = 0;
    std::unique_ptr<Mixer> m_mixer;
};

}  // namespace rt

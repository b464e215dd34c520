// The desktop audio port: an SDL audio device (stereo 16-bit) fed by our Mixer from SDL's
// audio thread. The device is opened on a thread of its own, so that the first frame never
// waits for the sound library (finding that there is no sound card alone takes it a tenth of
// a second); voices started before it is open wait and play once it is. Without a device
// the game plays on silently: the waiting voices end unheard and later starts find no channel.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/AudioPort.h"
#include "platform/Mixer.h"

namespace rt {

class SdlAudio : public AudioPort {
public:
    using NoDevice = std::function<void(const std::string& why)>;
    // A port whose device is still to be opened: voices started on it wait. When there turns
    // out to be no device, noDevice hears why, once, on the game's side: at the first tick
    // that finds it out, or at finishOpening() or the end.
    explicit SdlAudio(NoDevice noDevice);
    // Opens the default device (SDL_AUDIODRIVER chooses the driver) and waits for it; nullptr
    // when there is none, error says why.
    static std::unique_ptr<SdlAudio> open(std::string* error = nullptr);

    // Starts opening the default device on a thread of its own and returns at once. SDL's
    // video must be up already: the two subsystems are not started side by side. Once;
    // beforeOpening and whenOver run on that thread, before SDL is asked and once it has
    // answered (tests hold the opening back with the first).
    void openInBackground(std::function<void()> beforeOpening = {}, std::function<void()> whenOver = {});
    // Waits until the opening is over (starting it if it has not begun) and takes its outcome
    // in; true when a device is open.
    bool finishOpening();
    ~SdlAudio() override;                        // waits for the opening; closes the device and SDL's audio

    VoiceId start(std::shared_ptr<const SoundData> sound, double startMs, int plays, double volume,
                  double pan) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, double volume, double pan) override;
    double positionMs(VoiceId voice) const override;
    bool isPlaying(VoiceId voice) const override;
    void stopAll() override;
    std::vector<VoiceId> takeEnded() override;
    void advance(double ms) override;            // takes in the opened device, or says there is none

    int outputRate() const { return m_takenIn && m_mixer ? m_mixer->outputRate() : 0; }  // 0 until open

private:
    enum class Opening { Underway, Open, NoDevice };  // NoDevice: the opening is over, without one
    struct Waiting {                             // a voice started before the device was open
        VoiceId voice = 0;
        std::shared_ptr<const SoundData> sound;
        double startMs = 0;
        int plays = 1;
        double volume = 1, pan = 0;
    };

    void openDevice();                           // the opening thread
    void takeIn();                               // game side: the opening's outcome, once it has come
    VoiceId mixerVoice(VoiceId voice) const;     // 0 when the mixer has none for it
    static void fill(void* self, uint8_t* stream, int bytes);  // SDL's audio thread

    // Written by the opening thread before m_opening says it is over.
    std::thread m_opener;
    std::atomic<Opening> m_opening{Opening::Underway};
    uint32_t m_device = 0;
    bool m_audioStarted = false;                 // SDL's audio subsystem is up (and is ours to quit)
    std::unique_ptr<Mixer> m_mixer;
    std::string m_error;
    std::function<void()> m_beforeOpening, m_whenOver;

    // The game's side. Voices keep the ids handed out while they waited; the mixer's own ids
    // are told apart through the two maps.
    NoDevice m_noDevice;
    bool m_takenIn = false;
    VoiceId m_nextVoice = 1;
    std::vector<Waiting> m_waiting;
    std::unordered_map<VoiceId, VoiceId> m_toMixer, m_fromMixer;
    std::vector<VoiceId> m_endedUnheard;         // waiting voices that found no device
};

}  // namespace rt

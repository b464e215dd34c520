// SDL device set-up; all mixing is the Mixer's. The callback never takes SDL's device lock
// from the game side: the mixer's rings carry every change, so neither thread waits.
#include "platform/desktop/SdlAudio.h"

#include <SDL.h>

#include "platform/desktop/QuietStderr.h"

namespace rt {

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* error) {
    QuietStderr quiet;  // the caller says a failure in one line; the back ends' own lines stay out
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = Mixer::OutputChannels;
    want.samples = 1024;  // 23 ms at 44.1 kHz: low enough latency for clicks
    want.callback = &SdlAudio::fill;
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    // Any rate the device prefers is fine: the mixer resamples every voice to it.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    audio->m_mixer = std::make_unique<Mixer>(have.freq, 256, have.samples > 0 ? have.samples : 4096);
    audio->m_device = device;
    SDL_PauseAudioDevice(device, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (m_device) {
        SDL_CloseAudioDevice(m_device);  // waits for the callback in progress to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

VoiceId SdlAudio::start(std::shared_ptr<const SoundData> sound, double startMs, int plays, double volume,
                        double pan) {
    return m_mixer->start(std::move(sound), startMs, plays, volume, pan);
}

void SdlAudio::fill(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->m_mixer->mix(reinterpret_cast<int16_t*>(stream), bytes / int(sizeof(int16_t) * Mixer::OutputChannels));
}

}  // namespace rt

// SDL device set-up on its own thread, and the voices that wait for it; all mixing is the
// Mixer's. The callback never takes SDL's device lock from the game side: the mixer's rings
// carry every change, so neither thread waits.
#include "platform/desktop/SdlAudio.h"

#include <SDL.h>

#include <algorithm>

#include "platform/desktop/QuietStderr.h"

namespace rt {

namespace {
constexpr int Voices = 256;  // the mixer's pool; waiting voices take from it too
}

SdlAudio::SdlAudio(NoDevice noDevice) : m_noDevice(std::move(noDevice)) {}

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* error) {
    std::string why;
    auto audio = std::make_unique<SdlAudio>([&why](const std::string& w) { why = w; });
    if (audio->finishOpening()) {
        audio->m_noDevice = nullptr;
        return audio;
    }
    if (error) *error = why;
    return nullptr;
}

void SdlAudio::openInBackground(std::function<void()> beforeOpening, std::function<void()> whenOver) {
    if (m_opener.joinable() || m_opening.load() != Opening::Underway) return;
    m_beforeOpening = std::move(beforeOpening);
    m_whenOver = std::move(whenOver);
    m_opener = std::thread([this] { openDevice(); });
}

void SdlAudio::openDevice() {
    if (m_beforeOpening) m_beforeOpening();
    {
        QuietStderr quiet;  // the game says a failure in one line; the back ends' own lines stay out
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            m_error = std::string("no audio: ") + SDL_GetError();
        } else {
            m_audioStarted = true;
            SDL_AudioSpec want{};
            want.freq = 44100;
            want.format = AUDIO_S16SYS;
            want.channels = Mixer::OutputChannels;
            want.samples = 1024;  // 23 ms at 44.1 kHz: low enough latency for clicks
            want.callback = &SdlAudio::fill;
            want.userdata = this;
            SDL_AudioSpec have{};
            // Any rate the device prefers is fine: the mixer resamples every voice to it.
            m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (m_device == 0) {
                m_error = std::string("no audio device: ") + SDL_GetError();
            } else {
                // The device starts paused: the mixer is there before the first callback.
                m_mixer = std::make_unique<Mixer>(have.freq, Voices, have.samples > 0 ? have.samples : 4096);
                SDL_PauseAudioDevice(m_device, 0);
            }
        }
    }
    SDL_TLSCleanup();  // what SDL keeps for this thread (its error text): not an SDL thread, SDL would not free it
    m_opening.store(m_device ? Opening::Open : Opening::NoDevice, std::memory_order_release);
    if (m_whenOver) m_whenOver();
}

void SdlAudio::takeIn() {
    if (m_takenIn) return;
    const Opening outcome = m_opening.load(std::memory_order_acquire);
    if (outcome == Opening::Underway) return;
    m_takenIn = true;
    std::vector<Waiting> waiting;
    waiting.swap(m_waiting);
    if (outcome == Opening::NoDevice) {
        for (const Waiting& w : waiting) m_endedUnheard.push_back(w.voice);
        if (m_noDevice) m_noDevice(m_error);
        return;
    }
    // Late, from where they were to start: a spoken line is heard whole.
    for (const Waiting& w : waiting) {
        VoiceId m = m_mixer->start(w.sound, w.startMs, w.plays, w.volume, w.pan);
        if (m == 0) {
            m_endedUnheard.push_back(w.voice);  // its stream could not be opened: over before it began
            continue;
        }
        m_toMixer[w.voice] = m;
        m_fromMixer[m] = w.voice;
    }
}

bool SdlAudio::finishOpening() {
    openInBackground();
    if (m_opener.joinable()) m_opener.join();
    takeIn();
    return m_device != 0;
}

SdlAudio::~SdlAudio() {
    if (m_opener.joinable()) m_opener.join();
    if (!m_takenIn && m_opening.load() == Opening::NoDevice && m_noDevice) m_noDevice(m_error);  // said once, even at the very end
    if (m_device) SDL_CloseAudioDevice(m_device);  // waits for the callback in progress to return
    if (m_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId SdlAudio::mixerVoice(VoiceId voice) const {
    auto it = m_toMixer.find(voice);
    return it == m_toMixer.end() ? 0 : it->second;
}

VoiceId SdlAudio::start(std::shared_ptr<const SoundData> sound, double startMs, int plays, double volume,
                        double pan) {
    takeIn();
    if (!sound || sound->channels < 1 || sound->channels > 2 || sound->sampleRate <= 0) return 0;
    if (m_takenIn) {
        if (!m_mixer) return 0;
        VoiceId m = m_mixer->start(std::move(sound), startMs, plays, volume, pan);
        if (m == 0) return 0;
        m_toMixer[m_nextVoice] = m;
        m_fromMixer[m] = m_nextVoice;
        return m_nextVoice++;
    }
    if (m_waiting.size() >= size_t(Voices)) return 0;
    m_waiting.push_back({m_nextVoice, std::move(sound), startMs, plays, volume, pan});
    return m_nextVoice++;
}

void SdlAudio::stop(VoiceId voice) {
    std::erase_if(m_waiting, [voice](const Waiting& w) { return w.voice == voice; });
    if (VoiceId m = mixerVoice(voice)) {
        m_mixer->stop(m);
        m_toMixer.erase(voice);
        m_fromMixer.erase(m);
    }
}

void SdlAudio::setVolume(VoiceId voice, double volume, double pan) {
    for (Waiting& w : m_waiting)
        if (w.voice == voice) {
            w.volume = volume;
            w.pan = pan;
        }
    if (VoiceId m = mixerVoice(voice)) m_mixer->setVolume(m, volume, pan);
}

double SdlAudio::positionMs(VoiceId voice) const {
    for (const Waiting& w : m_waiting)
        if (w.voice == voice) {
            return std::clamp(w.startMs, 0.0, w.sound->lengthMs());
        }
    VoiceId m = mixerVoice(voice);
    return m ? m_mixer->positionMs(m) : 0;
}

bool SdlAudio::isPlaying(VoiceId voice) const {
    for (const Waiting& w : m_waiting)
        if (w.voice == voice) return true;
    VoiceId m = mixerVoice(voice);
    return m && m_mixer->isPlaying(m);
}

void SdlAudio::stopAll() {
    m_waiting.clear();
    if (m_takenIn && m_mixer) m_mixer->stopAll();
    m_toMixer.clear();
    m_fromMixer.clear();
}

std::vector<VoiceId> SdlAudio::takeEnded() {
    takeIn();
    std::vector<VoiceId> ended;
    ended.swap(m_endedUnheard);
    if (!m_takenIn || !m_mixer) return ended;
    for (VoiceId m : m_mixer->takeEnded()) {
        auto it = m_fromMixer.find(m);
        if (it == m_fromMixer.end()) continue;  // stopped meanwhile
        ended.push_back(it->second);
        m_toMixer.erase(it->second);
        m_fromMixer.erase(it);
    }
    return ended;
}

void SdlAudio::advance(double) { takeIn(); }

void SdlAudio::fill(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->m_mixer->mix(reinterpret_cast<int16_t*>(stream), bytes / int(sizeof(int16_t) * Mixer::OutputChannels));
}

}  // namespace rt

// Virtual-clock audio: a voice of plays p, start s and sound length L lasts p * (L - s) ms.
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// Plays no sound: each voice is an entry in a map, timed by arithmetic on a clock that moves only
// in advance. start works out the voice's total length, and advance compares the time since then
// with it, moving finished voices to a list that takeEnded hands over. Calls that take effect are
// logged with the current tick, while calls on an unknown voice leave no trace.
constexpr double Epsilon = 1e-6;  // ticks of 1000/30 ms must add up to whole seconds
}

VoiceId HeadlessAudio::start(std::shared_ptr<const SoundData> sound, double startMs, int plays,
                             double volume, double pan) {
    // A refused start uses up no id and adds no log entry.
    if (!sound || m_refuseStarts) return 0;
    VoiceId id = m_nextId++;
    Voice v;
    v.sound = sound;
    double length = sound->lengthMs();
    // A start at or past the end leaves a segment of 0 ms, so the voice ends at the next advance.
    v.startMs = std::clamp(startMs, 0.0, length);
    v.segmentMs = length - v.startMs;
    // Every repeat begins at startMs again, not at 0: 3 plays of a 1000 ms sound from 400 last 3 *
    // 600 = 1800 ms.
    v.totalMs = double(std::max(plays, 1)) * v.segmentMs;
    v.startedAtMs = m_clockMs;
    v.volume = volume;
    v.pan = pan;
    m_voices[id] = v;
    m_log.push_back({Call::Start, id, sound->name, volume, pan, plays, startMs, tickNow()});
    return id;
}

void HeadlessAudio::stop(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    m_log.push_back({Call::Stop, voice, it->second.sound->name, 0, 0, 0, 0, tickNow()});
    m_voices.erase(it);
}

void HeadlessAudio::setVolume(VoiceId voice, double volume, double pan) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    it->second.volume = volume;
    it->second.pan = pan;
    m_log.push_back({Call::SetVolume, voice, it->second.sound->name, volume, pan, 0, 0, tickNow()});
}

double HeadlessAudio::positionMs(VoiceId voice) const {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return 0;
    const Voice& v = it->second;
    if (v.segmentMs <= 0) return v.startMs;
    // Epsilon makes a time a hair short of a repeat count as its beginning; taking it off again
    // can go just below zero, hence the max.
    double into = std::fmod(elapsed(v) + Epsilon, v.segmentMs) - Epsilon;
    return v.startMs + std::max(0.0, into);
}

bool HeadlessAudio::isPlaying(VoiceId voice) const { return m_voices.count(voice) != 0; }

void HeadlessAudio::stopAll() {
    m_log.push_back({Call::StopAll, 0, {}, 0, 0, 0, 0, tickNow()});
    m_voices.clear();
}

std::vector<VoiceId> HeadlessAudio::takeEnded() {
    std::vector<VoiceId> out;
    // The swap empties m_ended, so each end is reported once; stopped voices never enter it.
    out.swap(m_ended);
    return out;
}

void HeadlessAudio::advance(double ms) {
    m_clockMs += ms;
    ++m_advances;
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (elapsed(it->second) + Epsilon >= it->second.totalMs) {
            m_log.push_back({Call::End, it->first, it->second.sound->name, 0, 0, 0, 0, tickNow()});
            m_ended.push_back(it->first);
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<HeadlessAudio::Record> HeadlessAudio::started() const {
    std::vector<Record> out;
    for (const Record& r : m_log)
        if (r.call == Call::Start) out.push_back(r);
    return out;
}

std::vector<HeadlessAudio::Playing> HeadlessAudio::playing() const {
    std::vector<Playing> out;
    for (auto& [id, v] : m_voices) out.push_back({id, v.sound->name, v.volume, v.pan, positionMs(id)});
    return out;
}

}  // namespace rt

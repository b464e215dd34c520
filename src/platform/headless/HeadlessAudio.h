// The audio port of the headless runner and the tests: no output, a virtual clock that the
// stage advances once per tick, voices that end after their length, and a log of every call
// (what started, with which asset, volume, pan, plays and start position, at which tick).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AudioPort.h"

namespace rt {

class HeadlessAudio : public AudioPort {
public:
    enum class Call { Start, Stop, SetVolume, StopAll, End };

    struct Record {                  // one entry of the call log
        Call call = Call::Start;
        VoiceId voice = 0;           // 0 for StopAll
        std::string asset;           // the sound's asset name
        double volume = 0, pan = 0;  // Start and SetVolume
        int plays = 0;               // Start: as asked (0 and 1 both play once)
        double startMs = 0;          // Start
        uint64_t tick = 0;           // tick in progress when the call came (see setTickSource)
    };

    struct Playing {                 // a voice that sounds now
        VoiceId voice = 0;
        std::string asset;
        double volume = 0, pan = 0;  // current setting (0 while its registry is muted)
        double positionMs = 0;
    };

    // AudioPort
    VoiceId start(std::shared_ptr<const SoundData> sound, double startMs, int plays, double volume,
                  double pan) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, double volume, double pan) override;
    double positionMs(VoiceId voice) const override;
    bool isPlaying(VoiceId voice) const override;
    void stopAll() override;
    std::vector<VoiceId> takeEnded() override;
    void advance(double ms) override;                // moves the clock; voices past their end end

    // For the runner's dump and the tests.
    const std::vector<Record>& log() const { return m_log; }        // every call, in order
    std::vector<Record> started() const;                            // the Start entries of the log
    std::vector<Playing> playing() const;                           // voices sounding now, by id
    void clearLog() { m_log.clear(); }
    double clockMs() const { return m_clockMs; }
    // Where the tick numbers of the log come from (the runner passes the stage's tick count);
    // without one, the number of advance calls so far.
    void setTickSource(std::function<uint64_t()> source) { m_tickSource = std::move(source); }
    // Makes start return 0 (no free channel) while set, for the no-channel case.
    void setRefuseStarts(bool refuse) { m_refuseStarts = refuse; }

private:
    struct Voice {
        std::shared_ptr<const SoundData> sound;
        double startMs = 0, segmentMs = 0, totalMs = 0, startedAtMs = 0;
        double volume = 0, pan = 0;
    };
    uint64_t tickNow() const { return m_tickSource ? m_tickSource() : m_advances; }
    double elapsed(const Voice& v) const { return m_clockMs - v.startedAtMs; }

    std::map<VoiceId, Voice> m_voices;
    std::vector<Record> m_log;
    std::vector<VoiceId> m_ended;
    std::function<uint64_t()> m_tickSource;
    double m_clockMs = 0;
    uint64_t m_advances = 0;
    VoiceId m_nextId = 1;
    bool m_refuseStarts = false;
};

}  // namespace rt

// Our software mixer: any number of voices up to a pool fixed at construction, each with its
// own gain and pan, resampled to the output rate, with short gain ramps so that starts, stops
// and volume changes do not click. The game thread controls it; the audio thread calls mix().
// A streamed sound is decoded on the audio thread, a window of frames at a time, through a
// cursor the game side opened and filled first; the decoder neither allocates nor locks.
//
// Threading: the two sides share only two single-producer single-consumer rings (commands
// to the audio thread, retired voices back) and one atomic position per voice. Neither side
// ever waits for the other, and mix() neither allocates nor locks; sounds stay alive on the
// game side until the audio thread has retired their voice.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/AudioPort.h"

namespace rt {

class Mixer {
public:
    static constexpr int OutputChannels = 2;     // interleaved stereo out

    explicit Mixer(int outputRate, int maxVoices = 256, int maxBlockFrames = 4096);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Game thread. The same contract as AudioPort.
    VoiceId start(std::shared_ptr<const SoundData> sound, double startMs, int plays, double volume, double pan);
    void stop(VoiceId voice);
    void setVolume(VoiceId voice, double volume, double pan);
    double positionMs(VoiceId voice) const;
    bool isPlaying(VoiceId voice) const;
    void stopAll();
    std::vector<VoiceId> takeEnded();

    // Audio thread: fills `frames` interleaved stereo frames.
    void mix(int16_t* out, int frames);
    void mix(float* out, int frames);            // the same in [-1, 1]

    int outputRate() const { return m_rate; }
    int rampFrames() const { return m_rampFrames; }

private:
    struct Stream;
    struct Command {
        enum Kind : uint8_t { Start, Stop, SetGain, StopAll } kind = Start;
        int slot = 0;
        const int16_t* samples = nullptr;
        Stream* stream = nullptr;
        int64_t frames = 0, startFrame = 0;
        int channels = 1, plays = 1;
        double step = 1;                         // source frames per output frame
        float gainL = 0, gainR = 0;
    };
    struct Retired {
        int slot = 0;
        bool natural = false;                    // played to its end (not stopped)
    };
    template <class T, size_t N>
    class Ring {                                 // single producer, single consumer, never blocks
    public:
        bool push(const T& v);
        bool pop(T& v);
    private:
        std::array<T, N> m_items{};
        std::atomic<size_t> m_head{0}, m_tail{0};
    };
    static constexpr int WindowFrames = 4096;    // decoded ahead per streamed voice
    struct Stream {                              // made on the game side; the audio side's while it plays
        std::unique_ptr<SoundCursor> cursor;
        std::vector<int16_t> window;             // WindowFrames frames
        int64_t first = 0;                       // source frame of the window's first
        int count = 0;                           // frames in the window
        float loopL = 0, loopR = 0;              // the start frame, the next across the end of a loop
        bool fill(int64_t from, int channels);   // the window from `from`, seeking when it must
    };
    struct Voice {                               // audio thread only
        bool active = false, stopping = false;
        const int16_t* samples = nullptr;
        Stream* stream = nullptr;
        int64_t frames = 0, startFrame = 0;
        int channels = 1, playsLeft = 1;
        double step = 1, pos = 0;
        float gainL = 0, gainR = 0, targetL = 0, targetR = 0, stepL = 0, stepR = 0;
        int rampLeft = 0;
    };
    struct Slot {                                // game thread only
        bool busy = false, stopped = false;
        VoiceId voice = 0;
        int sampleRate = 1;
        std::shared_ptr<const SoundData> sound;
        std::unique_ptr<Stream> stream;          // freed once the voice is retired
    };

    void collect();                              // game thread: takes retired voices back
    void send(const Command& c);
    void apply(const Command& c);                // audio thread
    void rampTo(Voice& v, float l, float r);
    void mixVoice(Voice& v, int slot, float* acc, int frames);
    static bool frameAt(Voice& v, int64_t i, float& l, float& r);  // false when a stream fails
    void mixBlock(int frames);                   // into m_acc

    int m_rate;
    int m_rampFrames;
    int m_maxBlock;
    std::vector<Slot> m_slots;
    std::unordered_map<VoiceId, int> m_slotOf;
    std::vector<VoiceId> m_ended;
    std::vector<Command> m_backlog;              // commands the full ring could not take yet
    VoiceId m_nextVoice = 1;

    std::vector<Voice> m_voices;
    std::unique_ptr<std::atomic<int64_t>[]> m_positions;  // source frame of each slot, published per block
    std::vector<float> m_acc;
    Ring<Command, 1024> m_commands;
    Ring<Retired, 1024> m_retired;
};

}  // namespace rt

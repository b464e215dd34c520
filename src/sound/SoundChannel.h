// A playing voice as the game sees it: stop it, give it a volume and pan, read its position,
// and hear of its end through the event "soundComplete", delivered at the start of a tick.
// The channel does not own the voice: dropping the last handle leaves the voice playing.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/AudioPort.h"
#include "runtime/EventDispatcher.h"

struct SoundTransform {
    double volume = 1;  // gain: 0 silent, 1 as recorded, above 1 amplifies
    double pan = 0;     // -1 left, 0 centre, 1 right
};

class SoundChannel : public rt::EventDispatcher, public std::enable_shared_from_this<SoundChannel> {
public:
    static inline const std::string SoundComplete = "soundComplete";

    // Starts a voice on the current stage's audio port; nullptr when there is no port or
    // the port has no free channel.
    static std::shared_ptr<SoundChannel> start(std::shared_ptr<const rt::SoundData> sound, double startMs,
                                               int plays, SoundTransform transform);
    ~SoundChannel() override;

    double position() const;                                // ms into the sound; kept after the end
    SoundTransform soundTransform() const { return m_transform; }
    void setSoundTransform(SoundTransform t);
    void stop();                                            // no end notice follows
    bool hasEnded() const { return m_ended; }               // played to its end (notice delivered)

    // Takes the port's ended voices and dispatches "soundComplete" to their channels. The
    // stage runs it at the start of every tick; tests may call it between ticks.
    static void deliverEndNotices(rt::AudioPort* port);

private:
    SoundChannel(rt::AudioPort* port, rt::VoiceId voice, SoundTransform t);
    rt::AudioPort* livePort() const;                        // the port, while it is still the stage's
    static void ensureTickHook();

    using Key = std::pair<const rt::AudioPort*, rt::VoiceId>;
    static std::map<Key, SoundChannel*>& live();            // channels whose voice has not ended or stopped

    rt::AudioPort* m_port;
    rt::VoiceId m_voice;
    SoundTransform m_transform;
    double m_lastPosition = 0;
    bool m_ended = false;
    bool m_stopped = false;
};

// Port to the sound output. A voice plays one sound from a start position for a number of
// plays (0 and 1 both play once); every repeat starts again at the start position.
#pragma once
#include <vector>

#include "runtime/SoundData.h"

namespace rt {

using VoiceId = int;  // > 0; a start that finds no channel returns 0

class AudioPort {
public:
    virtual ~AudioPort() = default;
    virtual VoiceId start(const SoundData& sound, double startMs, int plays, double volume, double pan) = 0;
    virtual void stop(VoiceId voice) = 0;                                  // no-op for an ended voice
    virtual void setVolume(VoiceId voice, double volume, double pan) = 0;  // volume is a gain up to 2.5
    virtual double positionMs(VoiceId voice) const = 0;                    // position within the sound
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual void stopAll() = 0;
    // Voices that played to their end since the last call; the runtime delivers these
    // end notices between ticks.
    virtual std::vector<VoiceId> takeEnded() = 0;
    // Called once per tick with the tick's length; the headless port runs its clock on it.
    virtual void advance(double ms) { (void)ms; }
};

}  // namespace rt

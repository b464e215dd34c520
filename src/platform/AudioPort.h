// Port to the sound output. A voice plays one sound from a start position for a number of
// plays (0 and 1 both play once); every repeat starts again at the start position.
// Back ends: headless/HeadlessAudio (virtual clock, records every call), desktop/SdlAudio
// (an SDL audio device fed by our Mixer). The game reaches it through src/sound only.
#pragma once
#include <memory>
#include <vector>

#include "values/SoundData.h"

namespace rt {

using VoiceId = int;  // > 0; a start that finds no channel returns 0

class AudioPort {
public:
    virtual ~AudioPort() = default;
    // Starts a voice; the port keeps the sound alive while the voice plays. volume is a gain
    // (0 silent, 1 as recorded, up to 2.5), pan runs from -1 (left) to 1 (right).
    virtual VoiceId start(std::shared_ptr<const SoundData> sound, double startMs, int plays,
                          double volume, double pan) = 0;
    virtual void stop(VoiceId voice) = 0;                                  // no-op for an ended voice
    virtual void setVolume(VoiceId voice, double volume, double pan) = 0;  // no-op for an ended voice
    virtual double positionMs(VoiceId voice) const = 0;                    // position within the sound; 0 once ended
    virtual bool isPlaying(VoiceId voice) const = 0;                       // false once ended or stopped
    virtual void stopAll() = 0;
    // Voices that played to their end since the last call (stopped voices never appear).
    // The sound layer takes them at the start of each tick, so end notices arrive between ticks.
    virtual std::vector<VoiceId> takeEnded() = 0;
    // Called once per tick with the tick's length; the headless port runs its clock on it.
    virtual void advance(double ms) { (void)ms; }
};

}  // namespace rt

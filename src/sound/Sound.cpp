// Library lookup of sound assets and their start on a channel.
#include "sound/Sound.h"

#include "runtime/Stage.h"

// Reads just the asset's length, so a sound can be created without touching its samples; play
// fetches those by name at each start.
std::shared_ptr<Sound> Sound::fromLibrary(const std::string& assetName) {
    rt::Stage* stage = rt::Stage::current();
    if (!stage) return nullptr;
    std::optional<double> length = stage->library().soundLengthMs(assetName);
    return length ? std::shared_ptr<Sound>(new Sound(assetName, *length)) : nullptr;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int plays, SoundTransform t) const {
    if (m_data) return SoundChannel::start(m_data, startMs, plays, t);
    rt::Stage* stage = rt::Stage::current();
    // With no stage the null data makes start return nullptr, so the caller must check the result.
    return SoundChannel::start(stage ? stage->library().sound(m_name) : nullptr, startMs, plays, t);
}

// Library lookup of sound assets and their start on a channel.
#include "sound/Sound.h"

#include "runtime/Stage.h"

std::shared_ptr<Sound> Sound::fromLibrary(const std::string& assetName) {
    rt::Stage* stage = rt::Stage::current();
    if (!stage) return nullptr;
    std::shared_ptr<const rt::SoundData> data = stage->library().sound(assetName);
    return data ? std::make_shared<Sound>(std::move(data)) : nullptr;
}

const std::string& Sound::name() const {
    static const std::string none;
    return m_data ? m_data->name : none;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int plays, SoundTransform t) const {
    return SoundChannel::start(m_data, startMs, plays, t);
}

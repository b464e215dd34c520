// A sound object: one asset of the library's sound table, ready to be started on a channel.
#pragma once
#include <memory>
#include <string>

#include "values/SoundData.h"
#include "sound/SoundChannel.h"

class Sound {
public:
    explicit Sound(std::shared_ptr<const rt::SoundData> data)
        : m_data(std::move(data)), m_name(m_data ? m_data->name : std::string()), m_length(m_data ? m_data->lengthMs() : 0) {}
    // A new sound of the current stage's library asset of that name; nullptr when the
    // library holds none (or there is no stage).
    static std::shared_ptr<Sound> fromLibrary(const std::string& assetName);

    const std::string& name() const { return m_name; }           // the asset name
    double length() const { return m_length; }                    // ms
    // Starts the sound startMs into it, to be played `plays` times in all (0 plays once);
    // nullptr when no channel is free or there is no audio output.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int plays = 0, SoundTransform t = {}) const;

private:
    // A sound of the library holds no samples: it asks the library for them at each start,
    // so they are decoded when first played and let go when nothing plays them.
    Sound(std::string assetName, double lengthMs) : m_name(std::move(assetName)), m_length(lengthMs) {}

    std::shared_ptr<const rt::SoundData> m_data;  // given samples (tests), held for the sound's life
    std::string m_name;
    double m_length = 0;
};

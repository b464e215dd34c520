// Channel handles over the audio port and the delivery of end notices between ticks.
#include "sound/SoundChannel.h"

#include "runtime/Event.h"
#include "runtime/Stage.h"

namespace {
// The tick hook lives in the stage's hook list; the token dies with it, which tells a later
// start that a new stage needs its own hook.
std::weak_ptr<int> g_hookToken;
rt::Stage* g_hookStage = nullptr;

rt::AudioPort* currentPort() {
    rt::Stage* stage = rt::Stage::current();
    return stage ? stage->platform().audio : nullptr;
}
}  // namespace

std::map<SoundChannel::Key, SoundChannel*>& SoundChannel::live() {
    // Never destroyed: registries that outlive main's return still unregister their channels.
    static auto* channels = new std::map<Key, SoundChannel*>;
    return *channels;
}

std::shared_ptr<SoundChannel> SoundChannel::start(std::shared_ptr<const rt::SoundData> sound, double startMs,
                                                  int plays, SoundTransform transform) {
    rt::AudioPort* port = currentPort();
    if (!port || !sound) return nullptr;
    ensureTickHook();
    rt::VoiceId voice = port->start(std::move(sound), startMs, plays, transform.volume, transform.pan);
    if (voice == 0) return nullptr;
    std::shared_ptr<SoundChannel> channel(new SoundChannel(port, voice, transform));
    live()[{port, voice}] = channel.get();
    return channel;
}

SoundChannel::SoundChannel(rt::AudioPort* port, rt::VoiceId voice, SoundTransform t)
    : m_port(port), m_voice(voice), m_transform(t) {}

SoundChannel::~SoundChannel() {
    auto it = live().find({m_port, m_voice});
    if (it != live().end() && it->second == this) live().erase(it);
}

rt::AudioPort* SoundChannel::livePort() const {
    if (m_ended || m_stopped) return nullptr;
    return currentPort() == m_port ? m_port : nullptr;
}

double SoundChannel::position() const {
    rt::AudioPort* port = livePort();
    if (port && port->isPlaying(m_voice)) return port->positionMs(m_voice);
    return m_lastPosition;
}

void SoundChannel::setSoundTransform(SoundTransform t) {
    m_transform = t;
    if (rt::AudioPort* port = livePort()) port->setVolume(m_voice, t.volume, t.pan);
}

void SoundChannel::stop() {
    if (rt::AudioPort* port = livePort()) {
        m_lastPosition = port->positionMs(m_voice);
        port->stop(m_voice);
    }
    m_stopped = true;
    live().erase({m_port, m_voice});
}

void SoundChannel::deliverEndNotices(rt::AudioPort* port) {
    if (!port) return;
    for (rt::VoiceId voice : port->takeEnded()) {
        auto it = live().find({port, voice});
        if (it == live().end()) continue;  // nobody holds a handle to it any more
        std::shared_ptr<SoundChannel> channel = it->second->shared_from_this();
        live().erase(it);
        channel->m_ended = true;
        rt::Event e{SoundComplete};
        channel->dispatchEvent(e);
    }
}

void SoundChannel::ensureTickHook() {
    rt::Stage* stage = rt::Stage::current();
    if (!stage || (stage == g_hookStage && !g_hookToken.expired())) return;
    auto token = std::make_shared<int>(0);
    stage->addTickStartHook([token, stage] { deliverEndNotices(stage->platform().audio); });
    g_hookToken = token;
    g_hookStage = stage;
}

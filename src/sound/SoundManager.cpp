// The registry's operations; the failure texts are fixed and callers may show them as they stand.
#include "sound/SoundManager.h"

#include "runtime/Stage.h"

#include <vector>

namespace {
// Each getter hands its own text to playing(), so one shared lookup can still tell the caller
// which query failed.
const char* const NoChannel =
    "You are trying to get a non-existent soundChannel. Play the sound first in order to assign a channel.";
const char* const NoTransform =
    "You are trying to get a non-existent soundTransform. Play the sound first in order to assign a transform.";
const char* const NoVolume =
    "You are trying to get a non-existent volume. Play the sound first in order to assign a volume.";
}  // namespace

SoundManager::~SoundManager() { dispose(); }

SoundManager& SoundManager::getInstance() {
    static SoundManager instance;
    return instance;
}

void SoundManager::addSound(const std::string& id, std::shared_ptr<Sound> sound) { m_sounds[id] = std::move(sound); }

// An unknown id throws, so SoundGame asks soundIsAdded first. It also stops the sound before
// removing it: once the record is gone, stopSound finds nothing to stop.
void SoundManager::removeSound(const std::string& id) {
    auto it = m_sounds.find(id);
    if (it == m_sounds.end()) throw Error("The sound you are trying to remove is not in the sound manager");
    m_sounds.erase(it);
    auto rec = m_currPlayingSounds.find(id);
    if (rec != m_currPlayingSounds.end()) dropRecord(rec);  // the voice is left to end by itself
}

bool SoundManager::soundIsAdded(const std::string& id) const { return m_sounds.count(id) != 0; }

// A record is enough to count as playing, so a voice muted to volume 0 still does.
bool SoundManager::soundIsPlaying(const std::string& id) const { return m_currPlayingSounds.count(id) != 0; }

void SoundManager::playSound(const std::string& id, double volume, double startTime, int loops, double pan) {
    auto it = m_sounds.find(id);
    if (it == m_sounds.end() || !it->second)
        throw Error("The sound you are trying to play (" + id +
                    ") is not in the Sound Manager. Try adding it to the Sound Manager first.");
    std::shared_ptr<Sound> sound = it->second;
    // Only the channel gets the 0; the record and the journal keep the volume asked for, which
    // muteAll(false) later restores.
    SoundTransform transform{m_isMuted ? 0.0 : volume, pan};
    std::shared_ptr<SoundChannel> channel = sound->play(startTime, loops, transform);
    // Leaving before the old record is touched keeps an earlier play of this id tracked when the
    // new one gets no channel.
    if (!channel) return;
    // The handler captures a plain pointer because a shared one, held by the channel's own
    // listener, would keep the channel alive through itself.
    SoundChannel* raw = channel.get();
    rt::ListenerId completion =
        channel->addEventListener(SoundChannel::SoundComplete, [this, raw](rt::Event&) { removeSoundFromDictionary(raw); });
    // A record of an earlier play is replaced: its channel plays on, no longer reached from here.
    auto old = m_currPlayingSounds.find(id);
    // The old record must go through dropRecord: plain assignment below would lose its listener id
    // and leave the handler subscribed.
    if (old != m_currPlayingSounds.end()) dropRecord(old);
    rt::Stage* stage = rt::Stage::current();
    // This has to precede the next line, which moves sound away.
    if (journalEnabled) journal().push_back({m_name, id, sound->name(), volume, startTime, loops, stage ? stage->tickCount() : 0});
    m_currPlayingSounds[id] = PlayingRecord{std::move(channel), std::move(sound), volume, completion};
}

std::vector<std::string> SoundManager::playingIds() const {
    std::vector<std::string> ids;
    for (auto& [id, _] : m_currPlayingSounds) ids.push_back(id);
    return ids;
}

std::vector<SoundManager::PlayEntry>& SoundManager::journal() {
    static std::vector<PlayEntry> entries;
    return entries;
}

void SoundManager::stopSound(const std::string& id) {
    auto it = m_currPlayingSounds.find(id);
    if (it == m_currPlayingSounds.end()) return;
    // stop() sends no end notice, so the completion handler will not clear the record; it is
    // dropped by hand.
    it->second.channel->stop();
    dropRecord(it);
}

void SoundManager::stopAllSounds() {
    // The ids are copied first because stopSound erases from the map being walked.
    std::vector<std::string> ids;
    for (auto& [id, _] : m_currPlayingSounds) ids.push_back(id);
    for (const std::string& id : ids) stopSound(id);
}

void SoundManager::setVolume(const std::string& id, double volume) {
    auto it = m_currPlayingSounds.find(id);
    if (it == m_currPlayingSounds.end())
        throw Error("This sound (id = " + id + " ) is not currently playing");
    it->second.channel->setSoundTransform({volume, 0});
    it->second.volume = volume;
}

void SoundManager::setGlobalVolume(double volume) {
    for (auto& [_, rec] : m_currPlayingSounds) {
        rec.channel->setSoundTransform({volume, 0});
        rec.volume = volume;
    }
}

void SoundManager::muteAll(bool mute) {
    // rec.volume stays untouched: a sound played at 0.6 goes to 0 on mute and back to 0.6 on
    // unmute.
    for (auto& [_, rec] : m_currPlayingSounds) rec.channel->setSoundTransform({mute ? 0.0 : rec.volume, 0});
    m_isMuted = mute;
}

const SoundManager::PlayingRecord& SoundManager::playing(const std::string& id, const char* failure) const {
    auto it = m_currPlayingSounds.find(id);
    if (it == m_currPlayingSounds.end()) throw Error(failure);
    return it->second;
}

// Read what is needed before stopping: after stopSound this throws, which is why stopBGM takes the
// position first.
std::shared_ptr<SoundChannel> SoundManager::getSoundChannel(const std::string& id) const {
    return playing(id, NoChannel).channel;
}

SoundTransform SoundManager::getSoundTransform(const std::string& id) const {
    return playing(id, NoTransform).channel->soundTransform();
}

double SoundManager::getSoundVolume(const std::string& id) const { return playing(id, NoVolume).volume; }

// Matching by channel rather than id means the end of a replaced play cannot remove the record of
// a newer one.
void SoundManager::removeSoundFromDictionary(SoundChannel* channel) {
    for (auto it = m_currPlayingSounds.begin(); it != m_currPlayingSounds.end();) {
        // Taken before the drop, since erasing invalidates the current iterator.
        auto next = std::next(it);
        if (it->second.channel.get() == channel) dropRecord(it);
        it = next;
    }
}

// The iterator must point at a record and is invalid afterwards. The local handle keeps the
// channel alive until the record is erased.
void SoundManager::dropRecord(std::map<std::string, PlayingRecord>::iterator it) {
    // Unsubscribing keeps a channel that outlives this registry from calling back into it.
    std::shared_ptr<SoundChannel> channel = std::move(it->second.channel);
    if (channel) channel->removeEventListener(it->second.completion);
    m_currPlayingSounds.erase(it);
}

// Records are dropped one by one, not cleared, so that each handler, which captures this registry,
// is unsubscribed.
void SoundManager::dispose() {
    while (!m_currPlayingSounds.empty()) dropRecord(m_currPlayingSounds.begin());
    m_sounds.clear();
}

void SoundManager::reset() {
    dispose();
    // dispose() leaves the mute flag alone, so without this line later plays would still start at
    // 0.
    m_isMuted = false;
}

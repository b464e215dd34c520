// A registry of sounds under text ids: play, stop, mute and query a sound by its id alone.
// For each id it tracks the channel of the id's latest play until that channel ends or is
// stopped; an earlier channel of the same id plays on untracked. Misuse throws
// SoundManager::Error with a fixed text; nothing else fails.
#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"

class SoundManager {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    SoundManager() = default;                                     // empty, not muted
    explicit SoundManager(std::string name) : m_name(std::move(name)) {}
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    static SoundManager& getInstance();                           // the shared registry, made on first use

    void addSound(const std::string& id, std::shared_ptr<Sound> sound);  // replaces; a running play is kept
    void removeSound(const std::string& id);                      // forgets sound and record; the voice plays on
    bool soundIsAdded(const std::string& id) const;
    bool soundIsPlaying(const std::string& id) const;
    // Starts the id's sound startTime ms into it, loops plays in all (0 plays once), each
    // repeat from startTime. No channel (no output, none free): nothing happens.
    void playSound(const std::string& id, double volume = 1, double startTime = 0, int loops = 1, double pan = 0);
    void stopSound(const std::string& id);                        // nothing when not playing
    void stopAllSounds();
    void setVolume(const std::string& id, double volume);         // pan back to centre; throws when not playing
    void setGlobalVolume(double volume);                          // every playing id; pan back to centre
    void muteAll(bool mute = true);                               // channels play on at volume 0, or their own
    std::shared_ptr<SoundChannel> getSoundChannel(const std::string& id) const;  // throws when not playing
    SoundTransform getSoundTransform(const std::string& id) const;               // throws when not playing
    double getSoundVolume(const std::string& id) const;           // the volume asked for; throws when not playing
    bool isMuted() const { return m_isMuted; }
    const std::string& name() const { return m_name; }              // "BGM", "SFX", or "" for others
    std::vector<std::string> playingIds() const;                  // ids whose latest play sounds now, sorted

    // Every play that got a channel, in order: what the headless runner's dump lists.
    struct PlayEntry {
        std::string registry, id, asset;
        double volume = 0, startMs = 0;
        int loops = 0;
        uint64_t tick = 0;
    };
    static std::vector<PlayEntry>& journal();
    static inline bool journalEnabled = false;                     // on for the headless runner and test hooks

    void dispose();                                               // drops both maps; playing channels go on
    void reset();                                                 // dispose and unmute: as new (tests)

private:
    struct PlayingRecord {
        std::shared_ptr<SoundChannel> channel;
        std::shared_ptr<Sound> sound;
        double volume = 1;
        rt::ListenerId completion = 0;                            // our handler on the channel
    };
    void removeSoundFromDictionary(SoundChannel* channel);        // completion handler
    void dropRecord(std::map<std::string, PlayingRecord>::iterator it);
    const PlayingRecord& playing(const std::string& id, const char* failure) const;

    std::map<std::string, std::shared_ptr<Sound>> m_sounds;
    std::map<std::string, PlayingRecord> m_currPlayingSounds;
    bool m_isMuted = false;
    std::string m_name;
};

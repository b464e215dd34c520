// Music, effects, delayed effects and mute over the two registries.
#include "sound/SoundGame.h"

#include "runtime/Report.h"

namespace {
constexpr int Repeating = 999;  // loop count of music and looped effects
}

// A name outside the sound library plays nothing and is said the first time only: without
// the sound file every click would otherwise add a line. The game goes on.
void SoundGame::missing(const std::string& asset) {
    if (s_withoutLibrary || !s_saidMissing.insert(asset).second) return;
    rt::report("sound: no asset '" + asset + "' in the sound library");
}

// Its loader has said that the game plays without sound: a line for every sound after that
// would read as so many more faults.
void SoundGame::playWithoutLibrary() { s_withoutLibrary = true; }

void SoundGame::playBGM(std::string id, const std::string& asset, double volume) {
    if (id.empty()) id = asset;
    objBGM = {asset, volume};
    if (BGM.soundIsAdded(id)) {
        BGM.stopSound(id);
        BGM.removeSound(id);
    }
    std::shared_ptr<Sound> music = Sound::fromLibrary(asset);
    if (!music) return missing(asset);
    BGM.addSound(id, std::move(music));
    BGM.playSound(id, volume, 0, Repeating);
}

void SoundGame::stopBGM(const std::string& id) {
    if (!BGM.soundIsPlaying(id)) return;
    bgmPos = BGM.getSoundChannel(id)->position();
    BGM.stopSound(id);
}

void SoundGame::resumeBGM(std::string id) {
    if (id.empty()) id = objBGM.name;
    if (BGM.soundIsAdded(id)) {
        BGM.stopSound(id);
        BGM.removeSound(id);
    }
    std::shared_ptr<Sound> music = Sound::fromLibrary(objBGM.name);
    if (!music) return missing(objBGM.name);
    BGM.addSound(id, std::move(music));
    BGM.playSound(id, objBGM.vol, bgmPos, Repeating);
}

// An effect id is bound to its sound on first use and keeps it: a later asset is ignored.
// False when the id is new and the library holds no such asset.
bool SoundGame::bindEffect(const std::string& id, const std::string& asset) {
    if (SFX.soundIsAdded(id)) return true;
    std::shared_ptr<Sound> effect = Sound::fromLibrary(asset);
    if (!effect) {
        missing(asset);
        return false;
    }
    SFX.addSound(id, std::move(effect));
    return true;
}

void SoundGame::playSFX(std::string id, const std::string& asset, double volume, int delay) {
    if (id.empty()) id = asset;
    if (!bindEffect(id, asset)) return;
    // A negative delay would never count down to exactly 0 and wait forever: play it now.
    if (delay <= 0)
        SFX.playSound(id, volume, 0, 1);
    else
        delaySFX.push_back({delay, id, volume, std::nullopt});
}

void SoundGame::playSFXLoop(std::string id, const std::string& asset, double volume, int delay) {
    if (isMuted) return;  // a loop asked for while muted never starts, not even after unmuting
    if (id.empty()) id = asset;
    if (!bindEffect(id, asset)) return;
    if (delay <= 0)
        SFX.playSound(id, volume, 0, Repeating);
    else
        delaySFX.push_back({delay, id, volume, Repeating});
}

void SoundGame::stopSFXLoop(const std::string& id) {
    if (SFX.soundIsAdded(id)) SFX.stopSound(id);
}

void SoundGame::checkDelaySFX() {
    for (size_t i = 0; i < delaySFX.size();) {
        PendingEffect& e = delaySFX[i];
        if (--e.time != 0) {
            ++i;
            continue;
        }
        PendingEffect due = std::move(e);
        delaySFX.erase(delaySFX.begin() + std::ptrdiff_t(i));  // the next entry moves into place i
        if (SFX.soundIsAdded(due.name)) SFX.playSound(due.name, due.vol, 0, due.loop ? *due.loop : 0);
    }
}

void SoundGame::muteSound() {
    BGM.muteAll(true);
    SFX.muteAll(true);
}

void SoundGame::unmuteSound() {
    BGM.muteAll(false);
    SFX.muteAll(false);
}

void SoundGame::reset() {
    BGM.reset();
    SFX.reset();
    isMuted = false;
    delaySFX.clear();
    bgmPos = 0;
    objBGM = MusicChoice{};
    s_saidMissing.clear();
    s_withoutLibrary = false;
}

// The one entry point through which the game makes sound: music in BGM (always under one
// id, so new music replaces the old), effects in SFX, effects queued a number of frames
// ahead, the saved music position for pause and resume, and the game-wide mute that
// SoundButton switches. All state is static and lives for the whole run.
#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sound/SoundManager.h"

struct PendingEffect {                       // entry of delaySFX
    int time = 0;                            // frames still to wait
    std::string name;                        // the id
    double vol = 1;
    std::optional<int> loop;                 // 999 for a queued loop
};
struct MusicChoice {                         // objBGM
    std::string name = "bgm";                // asset of the latest playBGM
    double vol = 1;
};

class SoundGame {
public:
    SoundGame() = delete;

    static inline SoundManager BGM{"BGM"};              // music registry
    static inline SoundManager SFX{"SFX"};              // effects registry; screens may ask soundIsPlaying
    static inline bool isMuted = false;          // written only by SoundButton
    static inline std::vector<PendingEffect> delaySFX;
    static inline double bgmPos = 0;             // ms saved by the last stopBGM that found music playing
    static inline MusicChoice objBGM;

    // An empty id stands for the asset name (for resumeBGM: objBGM's asset).
    static void playBGM(std::string id, const std::string& asset, double volume = 1);   // from 0, repeating
    static void stopBGM(const std::string& id);                                         // saves bgmPos
    static void resumeBGM(std::string id);                                              // objBGM from bgmPos
    static void playSFX(std::string id, const std::string& asset, double volume = 1, int delay = 0);
    static void playSFXLoop(std::string id, const std::string& asset, double volume = 1, int delay = 0);
    static void stopSFXLoop(const std::string& id);
    static void checkDelaySFX();                 // the frame loop's tick: starts the effects now due
    static void muteSound();                     // both registries; isMuted is the button's
    static void unmuteSound();

    static void reset();                         // everything back to the start of a run (tests)
    static void missing(const std::string& asset);  // says, once for each asset, that the sound library lacks it
    static void playWithoutLibrary();            // the whole library is missing, said once by its loader: no more lines
    static bool bindEffect(const std::string& id, const std::string& asset);  // registers on first use

private:
    static inline std::set<std::string> s_saidMissing;  // assets already said to be missing
    static inline bool s_withoutLibrary = false;
};

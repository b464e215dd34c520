// The one holder of the game's global state: progress, screen flags, the looks of the
// family (21 look fields), the child kind, tuning values, sound constants, and the save
// record "Nestmum2SO" with the operations on it. Every field is class-level.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {
class LocalStore;
}

class DataGame {
public:
    DataGame() = delete;

    // Progress, screen flags and transition flags.
    static inline int STEPNOW = 1;                 // step the task list offers next in the first play-through
    static inline bool FINISH = false;             // the task list lets the player choose any step
    static inline bool BUKAST4 = false;            // step 4 may be entered in the replay
    static inline bool PROSESBATH = false;         // the bath step is the current screen
    static inline bool WINBESTIARY = false;        // the album is the current screen
    static inline bool DRENDING = false;           // the album was opened from the photo screen
    static inline bool DRBESTIARY = false;         // the photo screen is re-entered from the album
    static inline bool cekTransisi = false;        // the next change of screen uses the held transition
    static inline bool cekTransisiFadeOut = false; // releases the held transition

    // Look fields: the frame every part clip of one member and item shows.
    static inline int FRAMEDADSKIN = 2, FRAMEMOMSKIN = 2;
    static inline int FRAMEDADHAIR = 1, FRAMEMOMHAIR = 1;
    static inline int FRAMEDADHAIRCOLOR = 1, FRAMEMOMHAIRCOLOR = 1;
    static inline int FRAMEDADEYE = 1, FRAMEMOMEYE = 1;
    static inline int FRAMEDADBAJU = 1, FRAMEMOMBAJU = 1;
    static inline int FRAMECHILDSKIN = 2, FRAMECHILDHAIR = 1, FRAMECHILDHAIRCOLOR = 1, FRAMECHILDEYE = 1;
    static inline int FRAMECHILDBULUMATA = 1;
    static inline int FRAMEBEDONG1 = 1, FRAMEPITA1 = 1, FRAMETOPI1 = 1;
    static inline int FRAMEBEDONG2 = 1, FRAMEPITA2 = 1, FRAMETOPI2 = 1;

    static int* lookField(const std::string& composedName);       // one of the 21 names, else nullptr
    static std::optional<int> getLook(const std::string& composedName);
    static bool setLook(const std::string& composedName, int frame); // false for an unknown name
    static const std::vector<std::string>& lookFieldNames();       // the 21 names

    // Child kind: "BOY", "GIRL" or "TWIN".
    static inline std::string GENDERANAK = "GIRL";

    // Food numbers (1-10) that count towards each child kind in the pregnancy step.
    static inline const std::vector<int> MAKANBOY{1, 2, 5, 6, 9};
    static inline const std::vector<int> MAKANGIRL{3, 4, 7, 8, 10};
    static inline const std::vector<int> MAKANTWIN{3, 5, 6, 8, 10};

    // Tuning.
    static inline bool isMobile = false;
    static inline int COUNTERALPHA = 20;           // pointer moves per step of a rubbing effect (5 on mobile)

    // Sound asset names and volumes.
    static inline const std::string MENU = "bgm.wav";
    static inline const double MENUVOL = 0.5;
    static inline const std::string CLICKSOUND = "click.wav";
    static inline const double CLICKVOL = 0.3;
    static inline const std::string TRUE = "true.wav";
    static inline const double TRUEVOL = 0.2;
    static inline const std::string FALSE = "false.wav";
    static inline const double FALSEVOL = 0.5;
    static inline const std::string YOUDID = "youdidit1.wav";
    static inline const double YOUDIDVOL = 0.5;
    static inline const std::string LETSMG = "letsmoregames.wav";
    static inline const double LETSMGVOL = 0.5;
    static inline const double CHOOSEGAMEVOL = 0.5;
    static inline const double volPlay = 0.5;

    // The save record "Nestmum2SO", opened by init().
    static inline rt::LocalStore* SONestmum2 = nullptr;

    static void init(rt::LocalStore* record);      // opens the state on a store (sets SONestmum2)
    static void reset();                           // every field back to its default, the record handle too: init() again (tests, new run)

    static void LOAD();                            // defaults missing keys of the record, then flushes
    static std::optional<int> SAVEPHOTO();         // slot used (1-20), or nullopt when the album is full
    static void DELETEPHOTO(int slot);             // clears slot 1-20
    // One album slot as the record holds it (its entry in each list, by the list's name), and
    // the same written back into a slot, flushed: what an undone deletion puts back.
    static nlohmann::json photoAt(int slot);       // null for a slot outside 1-20
    static void putPhoto(int slot, const nlohmann::json& photo);
    static void unlock();                          // FINISH true, lock false, flush
    static bool isLocked();                        // the record's lock (true when missing)

    // Reading an album slot (1-20) whatever the record holds: what cannot be read is empty.
    static bool isSlotFree(int slot);              // true unless arrDressMom[slot] is a look record
    static int slotLook(const std::string& listKey, int slot, const std::string& item); // e.g. ("arrDressDad", 3, "skin"); 0 when unreadable
    static std::string slotKind(int slot);         // genderChildren[slot] upper-cased; "GIRL" when unreadable or unknown

    static nlohmann::json toJson();                // every field by its name, for the runner's dump
};

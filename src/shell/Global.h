// Static utilities every screen shares: the key and index of instance names, the pointer
// switch of a clip and its children, the overlap test of two display objects, and the
// promotional links (the maker's web pages with campaign parameters) with the logo-hiding
// rule. The addresses and domain names are settings: the program fills them at start.
#pragma once
#include <cstdint>
#include <string>

#include "ui/Binding.h"

namespace rt {
class DisplayObject;
class MovieClip;
struct Event;
}  // namespace rt

class Global {
public:
    Global() = delete;

    static std::string getString(const std::string& instanceName);   // the name without its digits: the key
    static int32_t getNumber(const std::string& instanceName);       // the digits joined as one number: the index (0 without digits)
    static void setMouseEnable(rt::MovieClip* clip, bool enabled);   // the clip and everything inside it
    static bool hitBox(const rt::DisplayObject* a, const rt::DisplayObject* b);  // stage bounds overlap

    // Promotional links. Each opens one address in a new browser window through the
    // platform; the game goes on running.
    static inline const std::string GAME_ID = "nestmum2";   // campaign source name
    static inline const std::string linkSplash = "&utm_medium=branding&utm_content=splash&utm_campaign=games";
    static inline const std::string linkButton = "&utm_medium=branding&utm_content=buttons&utm_campaign=games";
    static inline const std::string linkLogo = "&utm_medium=branding&utm_content=logos&utm_campaign=games";
    static inline std::string linkWebsite;                 // the maker's portal home page (setting)
    static inline std::string linkOther1;                  // first cross-promotion page (setting)
    static inline std::string linkOther2;                  // second cross-promotion page (setting)
    static inline std::string linkMobileGames;             // the mobile-games portal page (setting)
    static inline std::string portalDomain1, portalDomain2; // portal domain names of the logo-hiding rule (settings)
    static inline bool grownUpGate = false;                // every link asks a grown-up first (setting)

    static void moreSplash(rt::Event* e = nullptr); // portal, "splash" tail: the loading screen
    static void moreLogo(rt::Event* e = nullptr);   // portal, "logos" tail: the maker's logo
    static void moreGames(rt::Event* e = nullptr);  // portal, "buttons" tail: more-games buttons
    static void otherGames(rt::Event& e);           // bOther1 / bOther2 (index of the clicked clip's name), "buttons" tail
    static void androidGames(rt::Event* e = nullptr); // the mobile-games page, no campaign tail
    // A screen's more-games button: the click sound, then moreGames on its click.
    static void bindMoreGames(rt::MovieClip* button, ui::Options options = {});
    static bool siteLock();                                // loaded from one of the two portal domains
    static void keepSavedData();                           // ask the host to keep the album from eviction

    // What the gate calls once its ring is full: the link, past the gate.
    static void openPastTheGate(const std::string& url);

private:
    // Every link of the game goes through here: through the grown-ups' gate when it is on,
    // else straight to the platform, when there is one.
    static void open(const std::string& url);
};

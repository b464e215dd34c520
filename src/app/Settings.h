// The values that differ between installations: the web addresses of the promotional
// links, the portal domain names of the logo-hiding rule and the analytics identifiers.
// Read from a JSON object file; every key is optional, and a missing file means defaults.
// A value of the wrong shape is said on stderr and replaced by its default.
//
// Keys and defaults (also in defaultsJson()):
//   portalHomePage        "https://games.example.com/"                 base of the maker's links
//   crossPromotionPage1   "https://games.example.com/games/sunny-farm"  first advert box
//   crossPromotionPage2   "https://games.example.com/games/star-bakery" second advert box
//   mobileGamesPage       "https://mobile.games.example.com/?girls"     mobile-games logo
//   portalDomain1         "games.example.com"                          loaded from here: hide the mobile logo
//   portalDomain2         "games.example.net"
//   analyticsGameId       32 lower-case hexadecimal digits
//   analyticsPublisherKey GUID in upper-case hexadecimal (8-4-4-4-12), a hyphen, a lower-case letter, a digit
//   mobile                "auto"                                       the mobile tuning: "true", "false", or
//                                                                      "auto" (on where the main pointer is a finger)
//   grownUpGate           false                                        true: every link that leaves the game
//                                                                      first asks for a three-second hold
//   holdFreeDrag          false                                        true: a tap picks a bath tool up and a
//                                                                      second tap puts it down, no button held
#pragma once
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

class Settings {
public:
    static constexpr size_t MaxFileBytes = size_t(1) << 20;   // a settings file is well under 1 kB

    std::string portalHomePage = "https://games.example.com/";
    std::string crossPromotionPage1 = "https://games.example.com/games/sunny-farm";
    std::string crossPromotionPage2 = "https://games.example.com/games/star-bakery";
    std::string mobileGamesPage = "https://mobile.games.example.com/?girls";
    std::string portalDomain1 = "games.example.com";
    std::string portalDomain2 = "games.example.net";
    std::string analyticsGameId = "0123456789abcdef0123456789abcdef";
    std::string analyticsPublisherKey = "01234567-89AB-CDEF-0123-456789ABCDEF-a1";
    std::string mobile = "auto";
    bool grownUpGate = false;
    bool holdFreeDrag = false;

    // Whether the mobile tuning is on, given what the platform says of its main pointer.
    bool mobileTuning(bool primaryPointerCoarse) const;

    // The settings in force. setActive also hands them to the game (Global's link fields,
    // the analytics client); active() alone changes nothing in the game.
    static Settings& active();
    static void setActive(const Settings& s);
    void apply() const;                             // hands these values to the game

    // Reads a settings text. Each bad value, an unknown key, or a text that is no JSON
    // object is said on err ("settings: ..."), and the affected values keep their defaults.
    static Settings fromText(const std::string& text, std::string& err);   // appends the lines to err
    static Settings fromText(const std::string& text, std::ostream& err);
    // Reads a settings file. A missing file gives the defaults, said on err only when
    // required (the file was named on the command line); one that is no regular file or
    // larger than MaxFileBytes is said at once and not read.
    static Settings fromFile(const std::string& path, bool required, std::string& err);
    static Settings fromFile(const std::string& path, bool required, std::ostream& err);
    // Where the desktop looks when no file is named: $XDG_CONFIG_HOME or ~/.config, then
    // nestmum2/settings.json; "" when neither is known.
    static std::string defaultPath();

    static nlohmann::json defaultsJson();           // every key with its default
    nlohmann::json toJson() const;                  // every key with its value (the publisher key included)

    // Shape checks, one per kind of value.
    static bool isWebAddress(const std::string& v);   // http(s) address the link check admits
    static bool isDomainName(const std::string& v);   // letters, digits, hyphens and dots; no empty label
    static bool isGameId(const std::string& v);
    static bool isPublisherKey(const std::string& v);
    static bool isMobileChoice(const std::string& v);  // "auto", "true" or "false"
};

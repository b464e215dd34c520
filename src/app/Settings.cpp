// Settings: defaults, shape checks, reading the JSON file.
#include "app/Settings.h"

#include "shell/AnalyticsClient.h"
#include "shell/Global.h"
#include "ui/DragCursor.h"

#include <cstdlib>
#include <optional>
#include <functional>
#include <ostream>

#include "platform/LinkPolicy.h"
#include "platform/RegularFile.h"
#include "runtime/JsonGuard.h"
#include "runtime/MessageText.h"

namespace {

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// One row ties a JSON key to its string member, its check and its message text. Both toJson and
// fromText walk the table, so a new string setting needs a member and a row here, and a line in
// apply() if the game is to receive it.
struct Field {
    const char* key;
    std::string Settings::*member;
    bool (*valid)(const std::string&);
    const char* shape;       // said when a value does not fit
    bool secret;             // the value is not echoed in messages
};

const Field kFields[] = {
    {"portalHomePage", &Settings::portalHomePage, &Settings::isWebAddress, "an http or https address", false},
    {"crossPromotionPage1", &Settings::crossPromotionPage1, &Settings::isWebAddress, "an http or https address", false},
    {"crossPromotionPage2", &Settings::crossPromotionPage2, &Settings::isWebAddress, "an http or https address", false},
    {"mobileGamesPage", &Settings::mobileGamesPage, &Settings::isWebAddress, "an http or https address", false},
    {"portalDomain1", &Settings::portalDomain1, &Settings::isDomainName, "a domain name such as games.example.com", false},
    {"portalDomain2", &Settings::portalDomain2, &Settings::isDomainName, "a domain name such as games.example.com", false},
    {"analyticsGameId", &Settings::analyticsGameId, &Settings::isGameId, "32 lower-case hexadecimal digits", false},
    {"analyticsPublisherKey", &Settings::analyticsPublisherKey, &Settings::isPublisherKey,
     "an upper-case hexadecimal GUID (8-4-4-4-12) followed by a hyphen, a lower-case letter and a digit", true},
    {"mobile", &Settings::mobile, &Settings::isMobileChoice, "\"auto\", \"true\" or \"false\"", false},
};

// The switches: true or false, nothing else.
struct Switch {
    // Switches have their own table because their members are bool and their JSON values must be
    // booleans, so neither a text check nor a shape message applies.
    const char* key;
    bool Settings::*member;
};

const Switch kSwitches[] = {
    {"grownUpGate", &Settings::grownUpGate},
    {"holdFreeDrag", &Settings::holdFreeDrag},
};

}  // namespace

// The stored copy is replaced before the game is told, so code that runs during apply() and asks
// active() already sees the new values.
void Settings::setActive(const Settings& s) {
    active() = s;
    s.apply();
}

// These are one-time assignments: a later change to a Settings object reaches the game only
// through another apply(). The mobile choice is not passed on here; it is answered through
// mobileTuning().
void Settings::apply() const {
    Global::linkWebsite = portalHomePage;
    Global::linkOther1 = crossPromotionPage1;
    Global::linkOther2 = crossPromotionPage2;
    Global::linkMobileGames = mobileGamesPage;
    Global::portalDomain1 = portalDomain1;
    Global::portalDomain2 = portalDomain2;
    Global::grownUpGate = grownUpGate;
    AnalyticsClient::instance().configure(analyticsGameId, analyticsPublisherKey);
    ui::DragCursor::holdFree = holdFreeDrag;
}

// Built with the defaults on first use, so a call before any setActive() gets a valid object. The
// reference stays good for the rest of the run, and writing through it changes the settings in
// force.
Settings& Settings::active() {
    static Settings s;
    return s;
}

bool Settings::isWebAddress(const std::string& v) { return rt::LinkPolicy::allows(v); }

// label counts the characters since the last dot. "a..b" fails at the second dot and "a." fails at
// the end, both with label 0. A dot is not required, so "localhost" passes.
bool Settings::isDomainName(const std::string& v) {
    if (v.empty() || v.size() > 253) return false;
    size_t label = 0;
    for (char c : v) {
        if (c == '.') {
            if (label == 0) return false;
            label = 0;
            continue;
        }
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) return false;
        ++label;
    }
    return label > 0;
}

bool Settings::isGameId(const std::string& v) {
    if (v.size() != 32) return false;
    for (char c : v)
        if (!isLowerHex(c)) return false;
    return true;
}

bool Settings::isPublisherKey(const std::string& v) {
    // 8-4-4-4-12 upper-case hex, then "-", a lower-case letter and a digit: 39 characters.
    static const int groups[] = {8, 4, 4, 4, 12};
    // The groups make 32 digits, their five hyphens bring that to 37, and the letter and digit to
    // 39. Checking the size first keeps every index below in range.
    if (v.size() != 39) return false;
    size_t i = 0;
    for (int g = 0; g < 5; ++g) {
        for (int k = 0; k < groups[g]; ++k, ++i)
            if (!isUpperHex(v[i])) return false;
        // A hyphen is expected after the last group too, so the loop leaves i at 37 and the final
        // test reads positions 37 and 38.
        if (v[i++] != '-') return false;
    }
    return v[i] >= 'a' && v[i] <= 'z' && v[i + 1] >= '0' && v[i + 1] <= '9';
}

bool Settings::isMobileChoice(const std::string& v) { return v == "auto" || v == "true" || v == "false"; }

// An explicit "true" or "false" overrules the platform; with any other text, "auto" included, the
// pointer decides.
bool Settings::mobileTuning(bool primaryPointerCoarse) const {
    if (mobile == "true") return true;
    if (mobile == "false") return false;
    return primaryPointerCoarse;
}

nlohmann::json Settings::defaultsJson() { return Settings{}.toJson(); }

// The keys are the ones fromText accepts, so the output can be read back as a settings file.
nlohmann::json Settings::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (const Field& f : kFields) j[f.key] = this->*f.member;
    for (const Switch& f : kSwitches) j[f.key] = this->*f.member;
    return j;
}

// Starts from the defaults and overwrites one member at a time, so a bad value costs only its own
// setting. Messages are appended to err, and what the caller already had there stays.
Settings Settings::fromText(const std::string& text, std::string& err) {
    Settings s;
    std::string why;
    const std::optional<nlohmann::json> parsed = rt::JsonGuard::parse(text, &why);
    // A text that parses but is an array or a number is refused as well; why is added only when
    // parsing itself failed.
    if (!parsed || !parsed->is_object()) {
        err += "settings: the file is not a JSON object";
        if (!parsed) err += " (it " + why + ")";
        err += "; every setting keeps its default\n";
        return s;
    }
    const nlohmann::json& j = *parsed;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Field* field = nullptr;
        for (const Field& f : kFields)
            if (it.key() == f.key) field = &f;
        const Switch* toggle = nullptr;
        for (const Switch& f : kSwitches)
            if (it.key() == f.key) toggle = &f;
        if (toggle) {
            // Only a JSON boolean counts: the string "true" or the number 1 is reported and the
            // default stays.
            if (it.value().is_boolean()) s.*(toggle->member) = it.value().get<bool>();
            else
                err += std::string("settings: ") + toggle->key + " must be true or false; using " +
                       (Settings{}.*(toggle->member) ? "true" : "false") + "\n";
            continue;
        }
        if (!field) {
            err += "settings: unknown key \"" + rt::MessageText::shown(it.key()) + "\" is ignored\n";
            continue;
        }
        const Settings defaults;
        // A reference into defaults, which therefore has to live as long as the messages below use
        // it.
        const std::string& fallback = defaults.*(field->member);
        // The type test must come first, because get<std::string>() throws on a number or null.
        if (!it.value().is_string() || !field->valid(it.value().get<std::string>())) {
            err += std::string("settings: ") + field->key + " must be " + field->shape;
            // For a secret field neither the value given nor the default is printed; the message
            // tells only the expected shape.
            if (!field->secret && it.value().is_string())
                err += " (got \"" + rt::MessageText::shown(it.value().get<std::string>()) + "\")";
            if (!field->secret) err += "; using \"" + fallback + "\"";
            else err += "; using the default";
            err += "\n";
            continue;
        }
        s.*(field->member) = it.value().get<std::string>();
    }
    return s;
}

// Collects the messages first and writes them to the stream in one go.
Settings Settings::fromText(const std::string& text, std::ostream& err) {
    std::string said;
    Settings s = fromText(text, said);
    err << said;
    return s;
}

Settings Settings::fromFile(const std::string& path, bool required, std::string& err) {
    // Only a regular file is read: a pipe or a device named here would block start-up.
    const rt::RegularFile::Result in = rt::RegularFile::read(path, MaxFileBytes);
    if (in.status != rt::RegularFile::Status::Read) {
        // A missing file is silent unless it was required; every other failure is reported either
        // way.
        if (required || in.status != rt::RegularFile::Status::Missing)
            err += "settings: " + rt::MessageText::shown(path, 200) + " " + rt::RegularFile::describe(in, MaxFileBytes) +
                   "; every setting keeps its default\n";
        return Settings{};
    }
    std::string messages;
    Settings s = fromText(in.bytes, messages);
    // Name the file in every message so that the player knows which one to mend.
    const std::string shownPath = rt::MessageText::shown(path, 200);
    // Splits the messages at their newlines and puts the path before each. Two bad values thus
    // give two lines that both start with the file's name. The npos case covers a last line
    // without a newline.
    for (size_t at = 0; at < messages.size();) {
        size_t end = messages.find('\n', at);
        if (end == std::string::npos) end = messages.size();
        err += shownPath + ": " + messages.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return s;
}

Settings Settings::fromFile(const std::string& path, bool required, std::ostream& err) {
    std::string said;
    Settings s = fromFile(path, required, said);
    err << said;
    return s;
}

std::string Settings::defaultPath() {
    // A variable that is set but empty counts as unset, so the path never starts at the root
    // folder by accident.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/nestmum2/settings.json";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/nestmum2/settings.json";
    return {};
}

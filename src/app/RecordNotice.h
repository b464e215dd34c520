// What the save record has to tell the player (a damaged save and where its bytes went, a
// save that cannot be written and what that means for the photos), as the one line a front
// end shows where the player looks: the web page's strip, the desktop window's title.
#pragma once
#include <optional>
#include <string>

namespace rt {
class LocalStore;
}

// "Your saved game: <notice>.", or "" when the record has nothing to say.
std::string recordNoticeLine(const std::string& notice);

// Tells a front end when that line changed, so it is shown once and taken away once a write
// succeeds again.
class RecordNoticeWatch {
public:
    // The line now when it differs from the one given last ("" once it went), else nullopt.
    std::optional<std::string> changed(const rt::LocalStore* record);

private:
    std::string m_shown;
};

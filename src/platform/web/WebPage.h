// The page the game lives in: the debug switch of its address, the settings file fetched
// beside it, its visibility and its departure, a message for the player when the game
// cannot start or has ended, and the notice strip under the game. Owns no port.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace web {

class WebPage {
public:
    WebPage();
    ~WebPage();

    bool debug() const;                                 // the address carries debug=1
    std::optional<std::string> settingsText() const;    // nullopt while the fetch runs; "" when there is none
    std::string optionsText() const;                    // the options dialog's choices as JSON ("" when none)
    int soundOption() const;                            // the options dialog's sound: 1 on, 0 off, -1 never chosen
    bool hidden() const;                                // hidden, or held upright behind the turn hint

    void onVisibility(std::function<void(bool hidden)> fn) { m_visibility = std::move(fn); }
    void onLeave(std::function<void()> fn) { m_leave = std::move(fn); }   // pagehide: the last safe moment to save
    void showFailure(const std::string& message);       // shown over the canvas and on the console
    void showNotice(const std::string& message);        // shown over the canvas
    void showStatus(const std::string& message);        // a line under the game that lets play go on (and on the console)
    void clearStatus(const std::string& message);       // takes that line away, unless another has replaced it
    void showReport(const std::string& line);           // a reported line in the same place (the console has it already)

    void visibilityChanged(bool hidden);                // called from the page's listeners
    void left();

private:
    std::function<void(bool)> m_visibility;
    std::function<void()> m_leave;
};

}  // namespace web

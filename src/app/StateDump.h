// The JSON picture of a running game that the headless runner's `dump` writes and the web
// page's test hook returns: tick, state, windows with their clip trees, the game state, the
// save record, the sounds started and playing, and the links opened.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {
class DisplayObject;
}
class GameSession;

class StateDump {
public:
    static nlohmann::json dump(GameSession& session, const std::vector<std::string>& links);
    // One clip and its clips and text fields: name, symbol, frame, label, totalFrames,
    // visible, alpha, x, y, bounds [x, y, w, h] on the stage, mouseEnabled, mouseChildren,
    // text (text fields), children.
    static nlohmann::json node(const rt::DisplayObject& object);
};

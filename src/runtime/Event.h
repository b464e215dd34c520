// An event as listeners see it, and the names of the events the runtime dispatches.
#pragma once
#include <string>

#include "values/Geometry.h"
#include "values/Key.h"

namespace rt {

class DisplayObject;

namespace Events {
inline const std::string MouseDown = "mouseDown";      // pointer pressed; bubbles
inline const std::string MouseUp = "mouseUp";          // pointer released; bubbles
inline const std::string Click = "click";              // press and release on the same target; bubbles
inline const std::string MouseMove = "mouseMove";      // pointer moved over the target; bubbles
inline const std::string MouseOver = "mouseOver";      // pointer entered the object or a child of it; does not bubble
inline const std::string MouseOut = "mouseOut";        // pointer left the object and all its children; does not bubble
inline const std::string KeyDown = "keyDown";          // a key was pressed; heard on the stage
inline const std::string KeysAway = "keysAway";        // the keys went to something around the game (the page); heard on the stage
inline const std::string Added = "added";              // the object was added to a parent
inline const std::string RemovedFromStage = "removedFromStage";  // the object, or an ancestor, left the display tree
inline const std::string EnterFrame = "enterFrame";    // once per tick, after clips advance
inline const std::string Timer = "timer";
inline const std::string Exiting = "exiting";          // the application is about to end
}  // namespace Events

struct Event {
    Event() = default;
    explicit Event(std::string t, DisplayObject* tgt = nullptr, DisplayObject* current = nullptr, Point at = {})
        : type(std::move(t)), target(tgt), currentTarget(current), stagePoint(at) {}

    std::string type;
    DisplayObject* target = nullptr;         // object the event happened to
    DisplayObject* currentTarget = nullptr;  // object whose listener is running
    Point stagePoint;                        // pointer position in stage coordinates
    KeyPress key;                            // the key pressed (keyDown only)
    bool propagationStopped = false;

    void stopPropagation() { propagationStopped = true; }
};

}  // namespace rt

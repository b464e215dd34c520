// Static utilities every screen shares: the key and index of instance names, the pointer
// switch of a clip and its children, and the overlap test of two display objects.
#pragma once
#include <cstdint>
#include <string>

namespace rt {
class DisplayObject;
class MovieClip;
}  // namespace rt

class Global {
public:
    Global() = delete;

    static std::string getString(const std::string& instanceName);   // the name without its digits: the key
    static int32_t getNumber(const std::string& instanceName);       // the digits joined as one number: the index (0 without digits)
    static void setMouseEnable(rt::MovieClip* clip, bool enabled);   // the clip and everything inside it
    static bool hitBox(const rt::DisplayObject* a, const rt::DisplayObject* b);  // stage bounds overlap
};

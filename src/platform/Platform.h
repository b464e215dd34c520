// The set of ports one front end hands to the runtime. Any port may be null in tests.
#pragma once

namespace rt {

class DisplayPort;
class AudioPort;
class StorePort;
class SystemPort;

struct Platform {
    DisplayPort* display = nullptr;
    AudioPort* audio = nullptr;
    StorePort* store = nullptr;
    SystemPort* system = nullptr;
};

}  // namespace rt

// Port to the rest of the host: links, the end of the program, the asset pack's byte
// counts and the address the game was loaded from.
#pragma once
#include <cstdint>
#include <string>

namespace rt {

class SystemPort {
public:
    virtual ~SystemPort() = default;
    virtual void openLink(const std::string& url) = 0;  // http and https only; others refused
    virtual void requestExit() = 0;
    virtual bool exitRequested() const = 0;
    virtual uint64_t loadedBytes() const = 0;
    virtual uint64_t totalBytes() const = 0;              // 0 when unknown
    virtual std::string loaderUrl() const = 0;           // address the game was loaded from
    virtual void reclaimMemory() {}
    virtual bool primaryPointerCoarse() const { return false; }  // the main pointer is a finger (a phone, a tablet)
    virtual void keepSavedData() {}                      // ask the host not to evict the save (a browser's persistent storage)
};

}  // namespace rt

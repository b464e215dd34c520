// Port to the rest of the host: links, the end of the program, the asset pack's byte
// counts, the address the game was loaded from, and pictures given to the player to keep.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// What became of a picture handed to the player.
struct PictureSaved {
    enum class Via { Failed, File, Download, Share };
    Via via = Via::Failed;
    std::string where;    // File: the path written
    std::string error;    // Failed: why, in words for the player and for stderr
    bool ok() const { return via != Via::Failed; }
};

class SystemPort {
public:
    virtual ~SystemPort() = default;
    virtual void openLink(const std::string& url) = 0;  // http and https only; others refused
    virtual void requestExit() = 0;
    virtual bool exitRequested() const = 0;
    virtual uint64_t loadedBytes() const = 0;
    virtual uint64_t totalBytes() const = 0;              // 0 when unknown
    virtual std::string loaderUrl() const = 0;           // address the game was loaded from
    virtual void reclaimMemory() {}                      // the game asks once a second (the window manager's timer)
    virtual bool primaryPointerCoarse() const { return false; }  // the main pointer is a finger (a phone, a tablet)
    virtual void keepSavedData() {}                      // ask the host not to evict the save (a browser's persistent storage)
    // A PNG to keep outside the game: a new file in the pictures folder, a download, or the
    // share sheet. `name` is a plain base name; the date and time are added to it.
    virtual PictureSaved savePicture(const std::string& name, const std::vector<uint8_t>& png) {
        (void)name;
        (void)png;
        return {PictureSaved::Via::Failed, "", "pictures cannot be saved here"};
    }
};

}  // namespace rt

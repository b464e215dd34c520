// The desktop host: links open in the user's browser through xdg-open (started with an
// argument vector, after the shared link check), an exit request ends the frame loop, and
// the asset pack's byte counts are what was read from disk; pictures go into the user's
// pictures folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/SystemPort.h"

namespace rt {

class DesktopSystem : public SystemPort {
public:
    ~DesktopSystem() override;
    void openLink(const std::string& url) override;
    void requestExit() override { m_exit = true; }
    bool exitRequested() const override { return m_exit; }
    uint64_t loadedBytes() const override { return m_bytes; }
    uint64_t totalBytes() const override { return m_bytes; }
    std::string loaderUrl() const override { return m_url; }
    PictureSaved savePicture(const std::string& name, const std::vector<uint8_t>& png) override;
    void reclaimMemory() override;                   // freed heap memory goes back to the system

    void setBytes(uint64_t bytes) { m_bytes = bytes; }
    void setLoaderUrl(std::string url) { m_url = std::move(url); }

private:
    void reap();
    std::vector<pid_t> m_launchers;  // xdg-open processes not yet collected
    bool m_exit = false;
    uint64_t m_bytes = 0;
    std::string m_url = "file:///nestmum2";
};

}  // namespace rt

// Headless host: records the links the game opens instead of opening them, remembers an
// exit request, reports the asset pack's byte counts as the runner sets them, and writes
// pictures into the pictures folder as the desktop does, keeping a list of them.
#pragma once
#include <string>
#include <vector>

#include "platform/FreedMemory.h"
#include "platform/SystemPort.h"

namespace rt {

class HeadlessSystem : public SystemPort {
public:
    void openLink(const std::string& url) override;
    void requestExit() override { m_exit = true; }
    bool exitRequested() const override { return m_exit; }
    uint64_t loadedBytes() const override { return m_loaded; }
    uint64_t totalBytes() const override { return m_total; }
    std::string loaderUrl() const override { return m_url; }
    void reclaimMemory() override {
        ++m_reclaims;
        returnFreedMemory();
    }
    PictureSaved savePicture(const std::string& name, const std::vector<uint8_t>& png) override;

    void setBytes(uint64_t loaded, uint64_t total) { m_loaded = loaded; m_total = total; }
    void setLoaderUrl(std::string url) { m_url = std::move(url); }
    const std::vector<std::string>& links() const { return m_links; }       // links accepted, in order
    const std::vector<std::string>& refusedLinks() const { return m_refused; }
    int reclaimCount() const { return m_reclaims; }
    const std::vector<std::string>& pictures() const { return m_pictures; }  // files written, in order

private:
    std::vector<std::string> m_links, m_refused, m_pictures;
    bool m_exit = false;
    uint64_t m_loaded = 0, m_total = 0;
    std::string m_url = "file:///nestmum2";
    int m_reclaims = 0;
};

}  // namespace rt

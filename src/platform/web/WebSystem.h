// Web back end of the system port: links in a new browser window without a way back to the
// game's page, the end of the program (the page stays; the game stops ticking), the asset
// pack's byte counts from the stream that fetches it, the page's address, and pictures
// handed to the browser: the share sheet where it can share files, else a download.
#pragma once
#include <string>
#include <vector>

#include "platform/SystemPort.h"

namespace web {

class WebPackStream;

class WebSystem : public rt::SystemPort {
public:
    explicit WebSystem(const WebPackStream& packs) : m_packs(packs) {}

    void openLink(const std::string& url) override;
    void requestExit() override { m_exit = true; }
    bool exitRequested() const override { return m_exit; }
    uint64_t loadedBytes() const override;
    uint64_t totalBytes() const override;
    std::string loaderUrl() const override;
    bool primaryPointerCoarse() const override;          // the page's (pointer: coarse) media query
    void keepSavedData() override;                       // navigator.storage.persist(), asked once
    rt::PictureSaved savePicture(const std::string& name, const std::vector<uint8_t>& png) override;

    static bool isWebAddress(const std::string& url);    // the shared link check
    const std::vector<std::string>& links() const { return m_links; }  // every address opened, in order

private:
    const WebPackStream& m_packs;
    std::vector<std::string> m_links;
    bool m_exit = false;
    bool m_keepAsked = false;
};

}  // namespace web

// Web back end of the system port: links in a new browser window without a way back to the
// game's page, the end of the program (the page stays; the game stops ticking), the asset
// pack's byte counts from the stream that fetches it, and the page's address.
#pragma once
#include <functional>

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

    static bool isWebAddress(const std::string& url);    // http:// or https:// and nothing that could break out

private:
    const WebPackStream& m_packs;
    bool m_exit = false;
};

}  // namespace web

// The asset packs as the page streams them in. The page starts every fetch before the
// program has loaded, reading each response as it arrives; the packs marked "boot" (what the
// loading screen draws) come first and must be complete before the first tick, the rest go
// on streaming while the loading screen plays. Byte counts are real: bytes received so far
// against the sizes written into the page at build time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "values/Image.h"

namespace web {

class WebPackStream {
public:
    WebPackStream();

    int count() const { return int(m_installed.size()); }
    const std::string& url(int i) const { return m_urls[size_t(i)]; }
    int indexOf(const std::string& url) const;  // -1 when the page lists no such file
    bool isBoot(int i) const;
    bool isComplete(int i) const;           // every byte has arrived
    bool bootComplete() const;              // every boot pack has arrived
    std::string failure() const;            // why a fetch failed, or "" while none has

    // The bytes of a complete pack, handed over once; the page lets go of its copy.
    std::vector<uint8_t> take(int i);
    // The pixels the browser decoded a boot page to (straight 0xAARRGGBB), handed over once;
    // false when it did not decode it.
    bool takeDecoded(int i, rt::Image& out);
    // The pack is in the library. Until then its last byte does not count as loaded, so
    // the game never sees the download done before it can use what came.
    void markInstalled(int i);
    bool isInstalled(int i) const { return m_installed[size_t(i)]; }
    bool allInstalled() const;

    uint64_t loadedBytes() const;
    uint64_t totalBytes() const;

private:
    std::vector<std::string> m_urls;         // read once: the list never changes
    std::vector<bool> m_installed;
};

}  // namespace web

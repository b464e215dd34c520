// Decoding pages on first use and freeing idle ones.
#include "runtime/AtlasPages.h"

#include <unordered_map>

#include "runtime/MessageText.h"
#include "runtime/Report.h"
#include "values/ImageCodec.h"

namespace rt {

namespace {

struct Entry {
    std::weak_ptr<Image> page;
    std::vector<uint8_t> png;
    std::string name;
    uint64_t lastUse = 0;
    bool failed = false;
};

struct Registry {
    std::unordered_map<const Image*, Entry> pages;
    uint64_t frame = 0;
    int idle = 150;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

std::shared_ptr<const Image> AtlasPages::add(int width, int height, std::vector<uint8_t> png, std::string name) {
    Registry& r = registry();
    // Entries of pages that have died are dropped here, so an address can be reused safely.
    std::erase_if(r.pages, [](const auto& kv) { return kv.second.page.expired(); });
    auto page = std::make_shared<Image>();
    page->width = width;
    page->height = height;
    Entry e;
    e.page = page;
    e.png = std::move(png);
    e.name = std::move(name);
    r.pages[page.get()] = std::move(e);
    return page;
}

bool AtlasPages::use(const Image& page) {
    Registry& r = registry();
    auto it = r.pages.find(&page);
    if (it == r.pages.end()) return true;
    Entry& e = it->second;
    std::shared_ptr<Image> p = e.page.lock();
    if (!p || p.get() != &page) return true;  // not ours after all
    e.lastUse = r.frame;
    if (!p->pixels.empty()) return true;
    if (e.failed || e.png.empty()) return false;  // broken, or still to come
    Image decoded;
    if (!decodePng(e.png.data(), e.png.size(), decoded) || decoded.width != p->width || decoded.height != p->height) {
        report("atlas page " + MessageText::shown(e.name) + " cannot be decoded; its art is not drawn");
        e.failed = true;
        return false;
    }
    premultiplyImage(decoded);
    p->pixels = std::move(decoded.pixels);
    return true;
}

bool AtlasPages::supply(const std::string& name, std::vector<uint8_t> png) {
    for (auto& [key, e] : registry().pages) {
        std::shared_ptr<Image> p = e.page.lock();
        if (!p || e.name != name || !e.png.empty() || e.failed) continue;
        int w = 0, h = 0;
        if (!pngSize(png.data(), png.size(), w, h) || w != p->width || h != p->height) return false;
        e.png = std::move(png);
        return true;
    }
    return false;
}

void AtlasPages::endFrame() {
    Registry& r = registry();
    ++r.frame;
    for (auto& [key, e] : r.pages) {
        if (r.frame - e.lastUse < uint64_t(r.idle)) continue;
        if (std::shared_ptr<Image> p = e.page.lock(); p && !p->pixels.empty()) std::vector<uint32_t>().swap(p->pixels);
    }
}

void AtlasPages::setIdleFrames(int frames) { registry().idle = frames < 1 ? 1 : frames; }

size_t AtlasPages::residentBytes() {
    size_t n = 0;
    for (auto& [key, e] : registry().pages)
        if (std::shared_ptr<Image> p = e.page.lock()) n += p->pixels.size() * 4;
    return n;
}

size_t AtlasPages::pageCount() {
    size_t n = 0;
    for (auto& [key, e] : registry().pages) n += !e.page.expired();
    return n;
}

}  // namespace rt

// Decoding pages on first use and freeing idle ones.
#include "runtime/AtlasPages.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Drawing.h"
#include "runtime/Font.h"
#include "runtime/MessageText.h"
#include "runtime/MovieClip.h"
#include "runtime/Report.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "values/ImageCodec.h"

namespace rt {

namespace {

// The weak pointer leaves ownership with the drawings and glyphs that use the page. The PNG bytes
// stay after decoding so that freed pixels can be made again; empty bytes mean the page is still
// to come. Once failed is set, the entry is neither decoded nor supplied again.
struct Entry {
    std::weak_ptr<Image> page;
    std::vector<uint8_t> png;
    std::string name;
    uint64_t lastUse = 0;
    bool failed = false;
};

// Shared by all the static methods and used without a lock. Pages are keyed by address, and frame
// counts the calls of endFrame.
struct Registry {
    std::unordered_map<const Image*, Entry> pages;
    uint64_t frame = 0, decodes = 0;
    int idle = 150;
    bool sweep = false;  // the next endFrame frees what its frame did not use
    void (*beforeDecode)() = nullptr;
};

Registry& registry() {
    static Registry r;
    return r;
}

using PageSet = std::unordered_set<const Image*>;

// The pages a tree draws with, hidden parts included. Text counts every page of its strike:
// a glyph page kept too many is only memory held a little longer.
void pagesOf(const DisplayObject& o, PageSet& out, bool withText, std::unordered_set<const FontStrike*>& strikes) {
    if (o.kind() == DisplayKind::Shape) {
        if (const Drawing* d = static_cast<const Shape&>(o).drawing(); d && d->page) out.insert(d->page.get());
    } else if (o.kind() == DisplayKind::Text) {
        if (!withText) return;
        Stage* stage = Stage::current();
        auto& tf = static_cast<const TextField&>(o);
        std::shared_ptr<const Font> font = stage ? stage->library().font(tf.style().font) : nullptr;
        const FontStrike* strike = font ? font->strikeFor(tf.style().size) : nullptr;
        // A strike already in the set has had its glyphs walked, so many text fields of one font
        // and size cost a single pass.
        if (!strike || !strikes.insert(strike).second) return;
        for (auto& [code, g] : strike->glyphs)
            if (g.page) out.insert(g.page.get());
    } else if (o.kind() == DisplayKind::Clip) {
        auto& mc = static_cast<const MovieClip&>(o);
        for (int i = 0; i < mc.numChildren(); ++i) pagesOf(*mc.getChildAt(i), out, withText, strikes);
    }
}

}  // namespace

// The caller gets the sole owning pointer. The page has its size but no pixels until use or
// supplyDecoded fills them.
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

// True means the page can be drawn now, or is not one this registry manages. False means it is
// broken or its PNG has not arrived.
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
    if (r.beforeDecode) r.beforeDecode();
    Image decoded;
    // Decodes into a local image, so a failure leaves the page without pixels. The size must match
    // because source rectangles were checked against the registered one.
    if (!decodePng(e.png.data(), e.png.size(), decoded) || decoded.width != p->width || decoded.height != p->height) {
        report("atlas page " + MessageText::shown(e.name) + " cannot be decoded; its art is not drawn");
        // Remembered so that a broken page is reported once and not decoded again at every draw.
        e.failed = true;
        return false;
    }
    premultiplyImage(decoded);
    ++r.decodes;
    p->pixels = std::move(decoded.pixels);
    return true;
}

// Gives the bytes to the first live page of that name still waiting for them; decoding waits for
// use. A wrong size answers false and leaves the page waiting.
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

bool AtlasPages::supplyDecoded(const std::string& name, Image straight) {
    Registry& r = registry();
    for (auto& [key, e] : r.pages) {
        std::shared_ptr<Image> p = e.page.lock();
        // Takes a page only when its PNG is already here, the reverse of supply: endFrame may free
        // these pixels, and use then needs the PNG to restore them.
        if (!p || e.name != name || e.png.empty() || e.failed || !p->pixels.empty()) continue;
        if (straight.width != p->width || straight.height != p->height ||
            straight.pixels.size() != size_t(p->width) * size_t(p->height))
            return false;
        premultiplyImage(straight);
        p->pixels = std::move(straight.pixels);
        // Counts as a use, or the next endFrame could free the new pixels before they are drawn.
        e.lastUse = r.frame;
        return true;
    }
    return false;
}

// Decodes ahead of drawing whatever the tree may show, hidden children included.
void AtlasPages::useAllOf(const DisplayObject& tree) {
    PageSet pages;
    std::unordered_set<const FontStrike*> strikes;
    pagesOf(tree, pages, true, strikes);
    for (const Image* page : pages) use(*page);
}

void AtlasPages::endFrame() {
    Registry& r = registry();
    ++r.frame;
    // The frame number has just gone up, so a page used in the frame now ending has an age of 1
    // and survives a sweep. One last used the frame before has an age of 2 and is freed.
    const uint64_t idle = r.sweep ? 2 : uint64_t(r.idle);  // 2: used in the frame just drawn
    r.sweep = false;
    for (auto& [key, e] : r.pages) {
        if (r.frame - e.lastUse < idle) continue;
        // Swapping with an empty vector gives the memory back, where clear would keep the
        // capacity.
        if (std::shared_ptr<Image> p = e.page.lock(); p && !p->pixels.empty()) std::vector<uint32_t>().swap(p->pixels);
    }
}

void AtlasPages::setBeforeDecode(void (*hook)()) { registry().beforeDecode = hook; }

void AtlasPages::letGoUnused() { registry().sweep = true; }

void AtlasPages::letGoPagesOf(const DisplayObject& gone, const DisplayObject& kept) {
    PageSet goneWith, keptWith;
    std::unordered_set<const FontStrike*> strikes;
    pagesOf(gone, goneWith, false, strikes);
    if (goneWith.empty()) return;
    // Text is counted for the kept tree but not for the gone one, so a page that kept text draws
    // with is not freed. The first walk skips text and leaves strikes empty, so the set can be
    // shared.
    pagesOf(kept, keptWith, true, strikes);
    Registry& r = registry();
    for (const Image* page : goneWith) {
        if (keptWith.count(page)) continue;
        auto it = r.pages.find(page);
        if (it == r.pages.end()) continue;
        if (std::shared_ptr<Image> p = it->second.page.lock(); p && p.get() == page && !p->pixels.empty())
            std::vector<uint32_t>().swap(p->pixels);
    }
}

// Values below 1 become 1, and at 1 endFrame frees even the pages its own frame used.
void AtlasPages::setIdleFrames(int frames) { registry().idle = frames < 1 ? 1 : frames; }

size_t AtlasPages::residentBytes() {
    size_t n = 0;
    // Four bytes a pixel: a decoded 1024 by 1024 page adds 4,194,304. The PNG bytes held are not
    // counted.
    for (auto& [key, e] : registry().pages)
        if (std::shared_ptr<Image> p = e.page.lock()) n += p->pixels.size() * 4;
    return n;
}

std::vector<std::string> AtlasPages::residentNames() {
    std::vector<std::string> out;
    for (auto& [key, e] : registry().pages)
        if (std::shared_ptr<Image> p = e.page.lock(); p && !p->pixels.empty()) out.push_back(e.name);
    // The map has no fixed order, so sorting makes the answer repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

uint64_t AtlasPages::decodes() { return registry().decodes; }

size_t AtlasPages::pageCount() {
    size_t n = 0;
    for (auto& [key, e] : registry().pages) n += !e.page.expired();
    return n;
}

}  // namespace rt

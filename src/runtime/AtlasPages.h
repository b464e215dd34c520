// Residency of the asset pack's atlas pages: a page is decoded from its PNG when something
// first draws or hit-tests on it, and its pixels are freed again once nothing in the
// display tree has used it for a while, so only the pages of the live windows take memory.
// Pages that were not registered here (test fixtures) are always resident.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "values/Image.h"

namespace rt {

class DisplayObject;

class AtlasPages {
public:
    // Registers an undecoded page (its width and height set, no pixels) with its PNG bytes;
    // returns the page to hand to drawings. Without bytes the page is still to come (the web
    // build streams pages): it draws nothing, silently, until supply() brings them.
    static std::shared_ptr<const Image> add(int width, int height, std::vector<uint8_t> png, std::string name);
    // The PNG bytes of a page registered without them, by its name. False when no page of
    // that name waits, or the bytes are no PNG of the page's size.
    static bool supply(const std::string& name, std::vector<uint8_t> png);
    // The pixels of a registered page decoded elsewhere (the browser decodes the loading
    // screen's pages while the program loads), straight alpha as decodePng gives them: the
    // page is resident at once, premultiplied as if decoded here, and is decoded from its
    // PNG again should it be freed. False when no undecoded page of that name and size has
    // its PNG bytes.
    static bool supplyDecoded(const std::string& name, Image straight);
    // Makes the page's pixels present and counts it as used now. False when it cannot be
    // decoded (said once, through rt::report); the page then draws nothing.
    static bool use(const Image& page);
    // Decodes now every page the tree draws with, hidden parts and every page of its text's
    // strikes included, and counts them as used: a first screen ahead of its first frame,
    // decoded while the window opens. Said like use() when a page cannot be decoded.
    static void useAllOf(const DisplayObject& tree);
    // Called just before a page is decoded: a decode holds the page twice for a moment, so
    // whatever keeps memory it can do without lets it go first.
    static void setBeforeDecode(void (*hook)());
    // One frame has been drawn: pages unused for `idleFrames` frames are freed.
    static void endFrame();
    // A window has gone: the next endFrame frees every page that frame did not use, at once,
    // so the pages of the screen left behind do not wait out the idle frames.
    static void letGoUnused();
    // A window has left the tree: the pages its drawings are on are freed now, before the
    // next screen decodes its own, except those that anything still in `kept` draws with.
    static void letGoPagesOf(const DisplayObject& gone, const DisplayObject& kept);
    static void setIdleFrames(int frames);         // default 150 (5 s at 30 frames a second)
    static size_t residentBytes();                 // pixels held by registered pages
    static uint64_t decodes();                     // pages decoded so far, again after a free included
    static size_t pageCount();                     // registered pages that still live
    static std::vector<std::string> residentNames();  // registered pages whose pixels are held, by name
};

}  // namespace rt

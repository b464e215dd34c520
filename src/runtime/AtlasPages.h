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

class AtlasPages {
public:
    // Registers an undecoded page (its width and height set, no pixels) with its PNG bytes;
    // returns the page to hand to drawings. Without bytes the page is still to come (the web
    // build streams pages): it draws nothing, silently, until supply() brings them.
    static std::shared_ptr<const Image> add(int width, int height, std::vector<uint8_t> png, std::string name);
    // The PNG bytes of a page registered without them, by its name. False when no page of
    // that name waits, or the bytes are no PNG of the page's size.
    static bool supply(const std::string& name, std::vector<uint8_t> png);
    // Makes the page's pixels present and counts it as used now. False when it cannot be
    // decoded (said once, through rt::report); the page then draws nothing.
    static bool use(const Image& page);
    // One frame has been drawn: pages unused for `idleFrames` frames are freed.
    static void endFrame();
    static void setIdleFrames(int frames);         // default 150 (5 s at 30 frames a second)
    static size_t residentBytes();                 // pixels held by registered pages
    static size_t pageCount();                     // registered pages that still live
};

}  // namespace rt

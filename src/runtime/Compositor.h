// Draws the display tree into the stage frame, and a clip's drawing into an image of its own.
//
// Every compose walks the tree into a flat list of draw items (a drawing piece, a glyph or a
// solid rectangle, each with its final matrix and opacity), compares it with the list of the
// frame before, and redraws only the rectangles where an item appeared, vanished, moved,
// changed or changed places. Each pixel is computed from the items over it alone, in the
// same way whatever region is being redrawn, so an incremental frame equals a whole one.
// Filtering is bilinear; a piece that maps texel to pixel 1:1 is placed on whole pixels and
// copied exactly, so art and text at 1:1 are never blurred. A scaled, turned or faded piece
// that keeps its look over frames is drawn once onto transparency and then copied from
// there (its raster): the same pixels, as "over" of what it puts down.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "values/Geometry.h"
#include "values/Image.h"

namespace rt {

class DisplayObject;
class MovieClip;
class Shape;

class Compositor {
public:
    Compositor(int width, int height);
    ~Compositor();

    // Brings the frame up to date with the tree; dirty() then lists what changed.
    void compose(const MovieClip& root);
    void composeWhole(const MovieClip& root);
    const Image& frame() const { return m_frame; }
    const std::vector<Rect>& dirty() const { return m_dirty; }   // in frame pixels
    void setBackground(uint32_t color);                   // opaque colour under everything (white)
    // Frame pixels per stage unit (1 or 2): a 2x atlas composed at 2x is sharp in a window
    // scaled up, e.g. on a HiDPI screen. The frame becomes width * s by height * s.
    void setPixelScale(int s);
    int pixelScale() const { return m_scale; }
    // Off: every item is filtered from its page each time it is drawn, never from a raster
    // (what a comparison of the pixel paths times). On by default.
    void setKeepsRasters(bool on);
    int keptRasters() const;                              // kept pixels some item draws from now
    uint64_t rastersMade() const { return m_rastersMade; }  // looks drawn onto transparency so far
    // Lets go of the rasters no item draws from now (kept for looks that may come back) and
    // of the kept backdrops; every compositor does so before a page is decoded.
    void letGoOfSpares();

    // The object's current drawing in its own coordinates, its origin at the image's
    // top-left; drawing left of or above the origin, or beyond the image, is cut off.
    static Image snapshot(const DisplayObject& object, int width, int height);
    // The object's current drawing over `area` of its own coordinates, `scale` image pixels
    // to a unit, in straight colour on transparency: a picture of a clip at any size.
    static Image render(const DisplayObject& object, const Rect& area, double scale);

    // Alpha (0-255) of the shape's own drawing as the stage's compositor draws it into the
    // frame pixel that holds stagePoint, before the shape's opacity: what pixel hits read.
    static int drawnAlpha(const Shape& shape, Point stagePoint);
    static int drawnAlpha(const Shape& shape, Point stagePoint, const Matrix& stageMatrix);  // with the shape's stage matrix at hand

    struct Item;                                          // one draw item (defined in the .cpp)
    struct Raster;                                        // an item's pixels over transparency, kept
    struct Backdrop;                                      // a tile's lowest items composed, kept
    struct Scratch;                                       // what a compose works in, kept for the next

private:
    void composeFrame(const MovieClip& root);             // compose() when something changed
    void redraw(const std::vector<int>& rects, bool keepBackdrops);  // x0, y0, x1, y1 quadruples
    Raster* rasterFor(Item& it);                         // the item's raster, made now if it is worth one
    void dropRasters(bool all);                           // those no item of the list holds, or all
    void dropRaster(size_t i);                            // m_rasters[i], which no item holds

    std::unique_ptr<Scratch> m_scratch;                   // its buffers, so a compose allocates nothing
    std::vector<std::unique_ptr<Raster>> m_rasters;
    std::unordered_map<size_t, Raster*> m_rasterIndex;    // by the hash of their look
    long long m_rasterPixels = 0;                         // held by m_rasters, within a budget
    bool m_keepRasters = true;
    uint64_t m_composes = 0;
    uint64_t m_rastersMade = 0;
    std::unordered_map<size_t, uint64_t> m_seenLooks;     // look hash -> the compose it was last seen in
    std::unordered_set<const void*> m_owners;             // of the items of the list, when rasters want room
    uint64_t m_ownersAt = 0;                              // the compose m_owners was made in
    // Per 64-px tile; their pixels share one frame-sized image (made on first use), so they
    // hold at most one frame of pixels and each tile's list of the items under it.
    std::vector<Backdrop> m_backdrops;
    Image m_backdrop;

    Image m_frame;
    std::vector<Rect> m_dirty;
    std::vector<Item> m_items, m_previous;
    uint32_t m_background = 0xFFFFFFFF;
    int m_width, m_height;                                // the stage, in stage units
    int m_scale = 1;
    bool m_valid = false;                                 // the frame holds the previous item list
    // What the frame shows: the tree at this version, every page in it at hand.
    const MovieClip* m_shownRoot = nullptr;
    uint64_t m_shownVersion = 0;
    bool m_shownWhole = false;                            // no piece waited for its page
};

}  // namespace rt

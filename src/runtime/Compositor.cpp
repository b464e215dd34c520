// The software compositor.
//
// Sections:
//   pixel arithmetic   premultiplied "over", the one formula every path uses
//   draw items         what the tree walk produces, with fixed-point source mapping
//   piece runs         per-row opaque / translucent runs of atlas pieces, for exact copies
//   rasterising        one item into one clip rectangle of a target
//   rasters            still items drawn once onto transparency, then copied
//   the tree walk      shapes, text fields and clips into items
//   compose            diffing against the previous frame, dirty rectangles, redraw
//   snapshot and hits  the same items drawn alone
#include "runtime/Compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "runtime/AtlasPages.h"
#include "runtime/DisplayObject.h"
#include "runtime/Font.h"
#include "values/ImageCodec.h"
#include "runtime/MovieClip.h"
#include "runtime/PixelMath.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace rt {

// ---- pixel arithmetic ---------------------------------------------------------------

namespace {

using px::lerp256;
using px::mul255;
using px::mul256;
using px::premultiply;

struct Target {
    uint32_t* px;
    int width, height;
};

struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool intersects(const IRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    IRect united(const IRect& o) const { return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)}; }
    IRect clipped(const IRect& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
};

int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// The x of a row for which lo <= c + x * d < hi, as [from, to).
void solveSpan(int64_t c, int64_t d, int64_t lo, int64_t hi, int64_t& from, int64_t& to) {
    if (d == 0) {
        if (lo <= c && c < hi) { from = INT32_MIN; to = INT32_MAX; }
        else { from = 0; to = 0; }
    } else if (d > 0) {
        from = ceilDiv(lo - c, d);
        to = ceilDiv(hi - c, d);
    } else {
        from = floorDiv(c - hi, -d) + 1;
        to = floorDiv(c - lo, -d) + 1;
    }
}

}  // namespace

// ---- draw items ---------------------------------------------------------------------

namespace {

// Per row of a piece, its stretches of visible pixels, each wholly opaque or not.
struct Run {
    uint16_t x, len;
    bool opaque;
};

// How a row of the piece shown plainly (1:1, unfaded) is put down, in as few calls as suit
// the kernels: a long opaque run is copied, a lone translucent run blended, and the runs
// between long opaque ones, up to a long clear gap, go through the mixed kernel together, or
// when they are one opaque run with a few pixels beside it (a soft edge), through the framed
// kernel. However a row is cut, "over" gives each pixel the same value.
struct Pass {
    enum Kind : uint8_t { Copy, Over, Mixed, Framed };
    uint16_t x, len;
    Kind kind;
    uint8_t ends = 0;  // Framed: the pixels blended at the start (low four bits) and at the end
    int lead() const { return ends & 15; }
    int trail() const { return ends >> 4; }
};

struct PieceRuns {
    std::weak_ptr<const Image> page;   // in the cache of pages' runs: the page they were made from
    const Image* source = nullptr;     // where that page is
    bool opaque = true;                // every pixel has alpha 255
    std::vector<uint32_t> rowStart;    // sh + 1 offsets into runs
    std::vector<Run> runs;             // transparent stretches are left out
    std::vector<uint32_t> passStart;   // sh + 1 offsets into passes
    std::vector<Pass> passes;
};

}  // namespace

struct Compositor::Item {
    // The fields are ordered so that none is padded: a compose copies every item it keeps.
    enum class Kind : uint8_t { Piece, Solid };
    const void* owner = nullptr;       // the display object; with sub, the item's identity
    int sub = 0;                       // glyph index in a text field, else 0
    Kind kind = Kind::Piece;
    bool tinted = false;               // Piece: colour from `color`, coverage from the page (glyphs)
    bool exact = false;                // texel to pixel 1:1 on whole pixels: a copy, no filtering
    bool recurs = false;               // its look was seen in an earlier compose, then left
    const std::shared_ptr<const Image>* page = nullptr;  // Piece: the atlas page
    int sx = 0, sy = 0, sw = 0, sh = 0;  // Piece: source rectangle in page pixels
    uint32_t color = 0;                // tint or fill, straight 0xAARRGGBB
    int alpha = 256;                   // opacity, 0-256 (the tint's own alpha folded in)
    Rect solid;                        // Solid: rectangle in the object's own coordinates
    Matrix m;                          // source -> target pixels, after snapping

    // Derived: target pixel centre (x, y) maps to source U = u00 + x dudx + y dudy (16.16).
    int64_t u00 = 0, v00 = 0, dudx = 0, dvdx = 0, dudy = 0, dvdy = 0;
    int64_t loU = 0, hiU = 0, loV = 0, hiV = 0;
    IRect bounds;                      // holds every target pixel the item can touch
    int du0 = 0, dv0 = 0;              // exact: texel column = x + du0, row = y + dv0
    const PieceRuns* runs = nullptr;   // the piece's runs when they are not the page's own (a raster)
    // The page's runs of the piece as last found (an item is drawn over many tiles, and kept
    // from one compose to the next while it shows the same piece).
    mutable const PieceRuns* foundRuns = nullptr;
    int unchanged = 0;                 // composes in a row the item has looked the same
    int sharers = 0;                   // items of the list that look like it, moved by whole pixels
    Raster* raster = nullptr;          // its pixels kept from an earlier frame, drawn instead
    int rdx = 0, rdy = 0;              // where it draws the raster: moved this far from where it was made
    Matrix raw;                        // a shape's: the matrix it was made from, before its piece's own
    const void* source = nullptr;      // a shape's: the drawing it was made from (none for a fill)
    size_t look = 0;                   // hash of its look when it may get a raster, else 0

    bool sameLook(const Item& o) const {
        // Pages are compared by the library entry that holds them, never read: an item of the
        // previous frame may name an entry that is gone.
        return kind == o.kind && page == o.page && sx == o.sx &&
               sy == o.sy && sw == o.sw && sh == o.sh && solid == o.solid && tinted == o.tinted && color == o.color &&
               alpha == o.alpha && m.a == o.m.a && m.b == o.m.b && m.c == o.m.c && m.d == o.m.d && m.tx == o.m.tx &&
               m.ty == o.m.ty;
    }
};

namespace {

using Item = Compositor::Item;

// Fills in the derived fields; false when the item draws nothing (degenerate matrix).
bool prepare(Item& it) {
    Matrix& m = it.m;
    if (it.kind == Item::Kind::Piece && m.b == 0 && m.c == 0) {
        // Texel to pixel 1:1 (or 2:1 from a 2x atlas): place on whole pixels, so the copy is exact.
        for (double s : {1.0, 0.5})
            if (std::abs(m.a - s) < 1e-9 && std::abs(m.d - s) < 1e-9) {
                // Texel edges on pixel edges (1:1), or pixel centres between texel pairs (2:1).
                m.a = m.d = s;
                m.tx = std::floor(m.tx / s + 0.5) * s;
                m.ty = std::floor(m.ty / s + 0.5) * s;
            }
    }
    double det = m.a * m.d - m.b * m.c;
    if (!(std::abs(det) > 1e-12) || !std::isfinite(det)) return false;
    Matrix inv = m.inverted();
    auto fx = [](double v) { return int64_t(std::floor(v * 65536.0 + 0.5)); };
    it.dudx = fx(inv.a);
    it.dudy = fx(inv.c);
    it.dvdx = fx(inv.b);
    it.dvdy = fx(inv.d);
    Rect src = it.kind == Item::Kind::Piece ? Rect{double(it.sx), double(it.sy), double(it.sw), double(it.sh)} : it.solid;
    if (src.isEmpty()) return false;
    it.loU = fx(src.x);
    it.hiU = fx(src.right());
    it.loV = fx(src.y);
    it.hiV = fx(src.bottom());
    Rect r = m.mapRect(src);
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return false;
    auto clampI = [](double v) { return int(std::clamp(v, -1e6, 1e6)); };
    it.bounds = {clampI(std::floor(r.x)) - 1, clampI(std::floor(r.y)) - 1, clampI(std::ceil(r.right())) + 1,
                 clampI(std::ceil(r.bottom())) + 1};
    // The source at the centre of the bounds' corner pixel, rounded there and stepped from it:
    // the same piece at the same scale and sub-pixel place, moved by whole pixels, samples the
    // same source positions, so it puts down the same pixels (and may share a raster).
    const double cx = it.bounds.x0 + 0.5, cy = it.bounds.y0 + 0.5;
    it.u00 = fx(inv.a * cx + inv.c * cy + inv.tx) - int64_t(it.bounds.x0) * it.dudx - int64_t(it.bounds.y0) * it.dudy;
    it.v00 = fx(inv.b * cx + inv.d * cy + inv.ty) - int64_t(it.bounds.x0) * it.dvdx - int64_t(it.bounds.y0) * it.dvdy;
    it.exact = it.kind == Item::Kind::Piece && it.dudx == 65536 && it.dvdy == 65536 && it.dvdx == 0 && it.dudy == 0 &&
               ((it.u00 - 32768) & 0xFFFF) == 0 && ((it.v00 - 32768) & 0xFFFF) == 0;
    if (it.exact) {
        it.du0 = int((it.u00 - 32768) >> 16);
        it.dv0 = int((it.v00 - 32768) >> 16);
    }
    return true;
}

// ---- piece runs ---------------------------------------------------------------------

struct RunKey {
    const Image* page;
    int sx, sy, sw, sh;
    bool operator==(const RunKey&) const = default;
};
struct RunKeyHash {
    size_t operator()(const RunKey& k) const {
        size_t h = std::hash<const void*>()(k.page);
        for (int v : {k.sx, k.sy, k.sw, k.sh}) h = h * 1000003u ^ size_t(v);
        return h;
    }
};

// An opaque run this long is copied by itself, and a clear gap this long ends a mixed pass:
// the mixed kernel costs more a pixel than a copy, and less than a call. In WebAssembly a
// copy shorter than the engine's own (see px::copyRow) moves 16 bytes a store, as the mixed
// kernel does over opaque pixels: there a sprite's opaque inside goes through the mixed
// kernel with the soft edges beside it, one pass for the row instead of three (whole frames
// of sprites 4-6% faster under node; natively the same change makes them 3-7% slower).
#ifdef __wasm_simd128__
constexpr int kCopiedRun = 128;
#else
constexpr int kCopiedRun = 32;
#endif
constexpr int kSkippedGap = 16;

// The passes of each row of pixels whose runs are found (see findRuns).
void findPasses(PieceRuns& pr, const uint32_t* pixels, size_t stride, int w) {
    const size_t rows = pr.rowStart.size() - 1;
    pr.passStart.reserve(rows + 1);
    auto copied = [](const Run& r) { return r.opaque && r.len >= kCopiedRun; };
    for (size_t y = 0; y < rows; ++y) {
        pr.passStart.push_back(uint32_t(pr.passes.size()));
        const uint32_t end = pr.rowStart[y + 1];
        for (uint32_t k = pr.rowStart[y]; k < end;) {
            const Run& s = pr.runs[k];
            uint32_t e = k;  // the pass's last run
            if (!copied(s))
                while (e + 1 < end && !copied(pr.runs[e + 1]) && pr.runs[e + 1].x - (pr.runs[e].x + pr.runs[e].len) < kSkippedGap) ++e;
            int x0 = s.x, x1 = pr.runs[e].x + pr.runs[e].len;
            const Pass::Kind kind = e > k ? Pass::Mixed : s.opaque ? Pass::Copy : Pass::Over;
            if (kind != Pass::Copy) {
                // Blends are made four pixels at a time: a pass grows to whole fours over the
                // pixels beside it, clear ones (left as they are) or opaque ones of a copied
                // run (put down the same), never over another blend's.
                const int n = (x1 - x0 + 3) / 4 * 4;
                const int g1 = std::min(w, x0 + n), g0 = std::max(0, g1 - n);
                const uint32_t* row = pixels + y * stride;
                bool idle = true;
                for (int x = g0; x < g1; ++x)
                    if ((x < x0 || x >= x1) && row[x] != 0 && (row[x] >> 24) != 255) idle = false;
                if (idle) { x0 = g0; x1 = g1; }
            }
            Pass pass{uint16_t(x0), uint16_t(x1 - x0), kind};
            if (kind == Pass::Mixed) {
                // Framed when the pixels beside its longest opaque run fit in two fours at
                // each end: those are blended, the run's pixels between them copied.
                uint32_t m = k;
                for (uint32_t q = k; q <= e; ++q)
                    if (pr.runs[q].opaque && (!pr.runs[m].opaque || pr.runs[q].len > pr.runs[m].len)) m = q;
                const int lead = (pr.runs[m].x - x0 + 3) / 4 * 4, trail = (x1 - (pr.runs[m].x + pr.runs[m].len) + 3) / 4 * 4;
                if (pr.runs[m].opaque && lead <= 8 && trail <= 8 && lead + trail <= x1 - x0) {
                    pass.kind = Pass::Framed;
                    pass.ends = uint8_t(lead | trail << 4);
                }
            }
            pr.passes.push_back(pass);
            k = e + 1;
        }
    }
    pr.passStart.push_back(uint32_t(pr.passes.size()));
}

// Where the stretch of pixels from x that are all clear, all opaque or all partly covered,
// as row[x] is, ends: four pixels a step where the machine has SSE2, as a raster is searched
// for its runs in the frame it is made.
int stretchEnd(const uint32_t* row, int x, int w) {
    const uint32_t a = row[x] >> 24;
    const int kind = a == 0 ? 0 : a == 255 ? 1 : 2;
#ifdef RT_PIXEL_SSE2
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi32(-1);
    for (; x + 4 <= w; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)) & 0x8888;  // the alpha bytes
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(v, ones)) & 0x8888;
        if (kind == 0 ? clear != 0x8888 : kind == 1 ? opaque != 0x8888 : (clear | opaque) != 0) break;
    }
#endif
    for (; x < w; ++x) {
        const uint32_t b = row[x] >> 24;
        if (kind == 0 ? b != 0 : kind == 1 ? b != 255 : (b == 0 || b == 255)) break;
    }
    return x;
}

// The runs of a w x h block of pixels, rows `stride` apart.
void findRuns(PieceRuns& pr, const uint32_t* pixels, size_t stride, int w, int h) {
    pr.rowStart.reserve(size_t(h) + 1);
    for (int y = 0; y < h; ++y) {
        pr.rowStart.push_back(uint32_t(pr.runs.size()));
        const uint32_t* row = pixels + size_t(y) * stride;
        for (int x = 0; x < w;) {
            const uint32_t a = row[x] >> 24;
            const int s = x;
            x = stretchEnd(row, x, w);
            if (a != 255) pr.opaque = false;
            if (a != 0) pr.runs.push_back({uint16_t(s), uint16_t(x - s), a == 255});
        }
    }
    pr.rowStart.push_back(uint32_t(pr.runs.size()));
    findPasses(pr, pixels, stride, w);
}

const PieceRuns& runsOf(const Item& it) {
    if (it.runs) return *it.runs;
    static std::unordered_map<RunKey, PieceRuns, RunKeyHash> cache;
    const std::shared_ptr<const Image>& page = *it.page;
    // The runs the item found before stand if they were made from this very page: the same
    // address and the same owner (the cache's weak reference keeps that owner's count alive,
    // so no page made since shares it). No lookup, no lock.
    if (const PieceRuns* pr = it.foundRuns;
        pr && pr->source == page.get() && !pr->page.owner_before(page) && !page.owner_before(pr->page))
        return *pr;
    RunKey key{page.get(), it.sx, it.sy, it.sw, it.sh};
    auto found = cache.find(key);
    // A page freed and another made at the same address must not reuse old runs.
    if (found != cache.end() && found->second.page.lock() == page) {
        it.foundRuns = &found->second;  // the cache's entries stay where they are
        return found->second;
    }
    PieceRuns& pr = cache[key];
    pr = PieceRuns{};
    pr.page = page;
    pr.source = page.get();
    findRuns(pr, page->pixels.data() + size_t(it.sy) * size_t(page->width) + size_t(it.sx), size_t(page->width), it.sw, it.sh);
    it.foundRuns = &pr;
    return pr;
}

// ---- rasterising --------------------------------------------------------------------

// Filtered premultiplied source at fixed-point (U, V), with the item's tint and opacity:
// the one sampling every path shares.
[[gnu::always_inline]] inline uint32_t sampleAt(const uint32_t* pix, size_t stride, int64_t U, int64_t V) {
    int64_t uu = U - 32768, vv = V - 32768;
    uint32_t fu = uint32_t(uu >> 8) & 0xFF, fv = uint32_t(vv >> 8) & 0xFF;
    const uint32_t* p0 = pix + size_t(vv >> 16) * stride + size_t(uu >> 16);
    if ((fu | fv) == 0) return *p0;
    return px::filtered(p0, p0 + stride, fu, fv);
}

// The columns [from, to) of row y where the item's source coordinates stay inside its piece.
void rowSpan(const Item& it, int y, const IRect& area, int& from, int& to) {
    int64_t U0 = it.u00 + int64_t(y) * it.dudy, V0 = it.v00 + int64_t(y) * it.dvdy;
    int64_t f1, t1, f2, t2;
    solveSpan(U0, it.dudx, it.loU, it.hiU, f1, t1);
    solveSpan(V0, it.dvdx, it.loV, it.hiV, f2, t2);
    from = int(std::max<int64_t>({f1, f2, area.x0}));
    to = int(std::min<int64_t>({t1, t2, area.x1}));
}

// Scaled art that is not turned: every target row takes the same columns of its two texel
// rows, so each texel row is filtered along the columns once and kept while the rows below
// use it (the exact numbers of the one-pass filter).
void drawUnturned(const Target& t, const Item& it, const IRect& area) {
    int64_t f, e;
    solveSpan(it.u00, it.dudx, it.loU, it.hiU, f, e);
    const int from = int(std::max<int64_t>(f, area.x0)), to = int(std::min<int64_t>(e, area.x1));
    if (from >= to) return;
    const size_t n = size_t(to - from);
    static std::vector<uint32_t> idx, held[2];
    static std::vector<uint16_t> weights;
    if (idx.size() < n) {
        idx.resize(n);
        weights.resize(4 * n);
        held[0].resize(n);
        held[1].resize(n);
    }
    // Columns counted from one texel before the row, so that they stay positive at its left edge.
    int64_t U = it.u00 + int64_t(from) * it.dudx - 32768 + 65536;
    for (size_t i = 0; i < n; ++i, U += it.dudx) {
        idx[i] = uint32_t(U >> 16);
        std::fill_n(&weights[4 * i], 4, uint16_t((U >> 8) & 0xFF));
    }
    const Image& page = **it.page;
    const uint32_t* const pix = page.pixels.data();
    const ptrdiff_t stride = ptrdiff_t(page.width);
    int64_t rows[2] = {INT64_MIN, INT64_MIN};  // texel rows held in held[0] (top) and held[1]
    auto filter = [&](int k, int64_t texelRow) {
        px::filterColumns(held[k].data(), pix + texelRow * stride - 1, idx.data(), weights.data(), int(n));
        rows[k] = texelRow;
    };
    for (int y = area.y0; y < area.y1; ++y) {
        int64_t V = it.v00 + int64_t(y) * it.dvdy;
        if (V < it.loV || V >= it.hiV) continue;
        int64_t vv = V - 32768, top = vv >> 16;
        uint32_t* const row = t.px + size_t(y) * size_t(t.width) + from;
        const uint32_t fv = uint32_t(vv >> 8) & 0xFF;
        if (rows[0] != top || rows[1] != top + 1) {
            if (rows[1] == top) {  // going down: the bottom row becomes the top one, the next is filtered on the way
                std::swap(held[0], held[1]);
                rows[0] = top;
                rows[1] = top + 1;
                px::filterMixRowsOver(row, held[0].data(), held[1].data(), pix + (top + 1) * stride - 1, idx.data(), weights.data(), fv,
                                      int(n), it.tinted, it.color, uint32_t(it.alpha));
                continue;
            }
            if (rows[0] == top + 1) {  // going up (mirrored)
                std::swap(held[0], held[1]);
                rows[1] = top + 1;
                filter(0, top);
            } else {
                filter(0, top);
                filter(1, top + 1);
            }
        }
        px::mixRowsOver(row, held[0].data(), held[1].data(), fv, int(n), it.tinted, it.color, uint32_t(it.alpha));
    }
}

// The two ways of drawing an exact piece, each walking its rows by offsets worked out once:
// whole frames a tenth faster, natively and in WebAssembly, than the one loop that served both
// and found every row's place again. (The module's optimiser inlines them into drawItem
// anyway; being apart there made no difference.)

// An exact piece, unfaded and untinted, row by row in its passes.
[[gnu::noinline]] void drawPlain(const Target& t, const Item& it, const IRect& area, const PieceRuns& pr) {
    const Image& page = **it.page;
    const size_t stride = size_t(page.width);
    const int off = it.sx - it.du0;  // target x of the piece's first column
    // Piece columns [lo, hi) lie in the area, and target rows [y0, y1) in the piece.
    const int lo = area.x0 - off, hi = area.x1 - off;
    const int y0 = std::max(area.y0, it.sy - it.dv0), y1 = std::min(area.y1, it.sy + it.sh - it.dv0);
    if (y0 >= y1) return;
    const uint32_t* const passStart = pr.passStart.data();
    const Pass* const passes = pr.passes.data();
    const int pieceRow = it.dv0 - it.sy;  // target row y is the piece's row y + pieceRow
    // Where the piece's column 0 of row y lies, in the target and in the page.
    ptrdiff_t to = ptrdiff_t(y0) * t.width + off, from = ptrdiff_t(y0 + it.dv0) * ptrdiff_t(stride) + it.du0 + off;
    if (lo <= 0 && hi >= it.sw) {
        // Most often the area holds the piece's whole width: every pass is put down as it is,
        // none cut (whole frames of sprites 3-5% faster under node, 5-6% natively).
        for (int y = y0; y < y1; ++y, to += t.width, from += ptrdiff_t(stride)) {
            const Pass* const last = passes + passStart[y + pieceRow + 1];
            for (const Pass* p = passes + passStart[y + pieceRow]; p < last; ++p) {
                const int n = p->len;
                uint32_t* d = t.px + (to + p->x);
                const uint32_t* s = page.pixels.data() + (from + p->x);
                if (p->kind == Pass::Copy) px::copyRow(d, s, n);
                else if (p->kind == Pass::Framed) px::overFramedRow(d, s, n, p->lead(), p->trail());
                else if (p->kind == Pass::Mixed) px::overMixedRow(d, s, n);
                else px::overRow(d, s, n);
            }
        }
        return;
    }
    for (int y = y0; y < y1; ++y, to += t.width, from += ptrdiff_t(stride)) {
        const Pass* const last = passes + passStart[y + pieceRow + 1];
        for (const Pass* p = passes + passStart[y + pieceRow]; p < last; ++p) {
            const int x = std::max(lo, int(p->x)), n = std::min(hi, int(p->x) + int(p->len)) - x;
            if (n <= 0) continue;
            uint32_t* d = t.px + (to + x);
            const uint32_t* s = page.pixels.data() + (from + x);
            if (p->kind == Pass::Copy) px::copyRow(d, s, n);
            else if (p->kind == Pass::Framed && n == int(p->len)) px::overFramedRow(d, s, n, p->lead(), p->trail());
            else if (p->kind >= Pass::Mixed) px::overMixedRow(d, s, n);  // a framed pass cut by the area too
            else px::overRow(d, s, n);
        }
    }
}

// An exact piece faded or tinted: each stretch of visible pixels in one shaded blend.
[[gnu::noinline]] void drawShaded(const Target& t, const Item& it, const IRect& area, const PieceRuns& pr) {
    const Image& page = **it.page;
    const size_t stride = size_t(page.width);
    const bool tinted = it.tinted;
    const uint32_t color = it.color, alpha = uint32_t(it.alpha);
    const int off = it.sx - it.du0;  // target x of the piece's first column
    const int y0 = std::max(area.y0, it.sy - it.dv0), y1 = std::min(area.y1, it.sy + it.sh - it.dv0);
    for (int y = y0; y < y1; ++y) {
        const size_t py = size_t(y + it.dv0 - it.sy);  // row within the piece
        uint32_t* row = t.px + size_t(y) * size_t(t.width);
        const uint32_t* src = page.pixels.data() + size_t(y + it.dv0) * stride + it.du0;
        const uint32_t end = pr.rowStart[py + 1];
        for (uint32_t k = pr.rowStart[py]; k < end; ++k) {
            // Shaded, opaque and translucent runs take the same path: one stretch.
            int x0 = pr.runs[k].x, x1 = x0 + pr.runs[k].len;
            while (k + 1 < end && pr.runs[k + 1].x == x1) x1 += pr.runs[++k].len;
            int from = std::max(area.x0, off + x0), to = std::min(area.x1, off + x1);
            if (from >= to) continue;
            px::shadeOverRow(row + from, src + from, to - from, tinted, color, alpha);
        }
    }
}

void drawItem(const Target& t, const Item& it, const IRect& clip) {
    IRect area = it.bounds.clipped(clip).clipped({0, 0, t.width, t.height});
    if (area.empty()) return;
    if (it.kind == Item::Kind::Solid) {
        uint32_t src = premultiply(it.color);
        if (it.alpha != 256) src = mul256(src, uint32_t(it.alpha));
        for (int y = area.y0; y < area.y1; ++y) {
            int from, to;
            rowSpan(it, y, area, from, to);
            uint32_t* row = t.px + size_t(y) * size_t(t.width);
            if ((src >> 24) == 255) px::fillRow(row + from, src, to - from);
            else px::overSolidRow(row + from, src, to - from);
        }
        return;
    }
    const Image& page = **it.page;
    // Locals, so that stores into the target do not make the compiler reload them.
    const uint32_t* const pix = page.pixels.data();
    const size_t stride = size_t(page.width);
    const bool tinted = it.tinted;
    const uint32_t color = it.color, alpha = uint32_t(it.alpha);
    const int64_t dudx = it.dudx, dvdx = it.dvdx;
    if (it.exact) {
        const PieceRuns& pr = runsOf(it);
        if (it.alpha == 256 && !it.tinted) drawPlain(t, it, area, pr);
        else drawShaded(t, it, area, pr);
        return;
    }
    if (dvdx == 0 && it.dudy == 0) {
        drawUnturned(t, it, area);
        return;
    }
    for (int y = area.y0; y < area.y1; ++y) {
        int from, to;
        rowSpan(it, y, area, from, to);
        if (from >= to) continue;
        uint32_t* row = t.px + size_t(y) * size_t(t.width);
        int64_t U = it.u00 + int64_t(y) * it.dudy + int64_t(from) * dudx;
        int64_t V = it.v00 + int64_t(y) * it.dvdy + int64_t(from) * dvdx;
        if (dvdx == 0) {
            // Sheared only: the row of texels and its weight hold along the whole stretch. The
            // row starts one texel early, so that positions stay positive at the left edge.
            int64_t vv = V - 32768;
            const uint32_t* r0 = pix + size_t(vv >> 16) * stride - 1;
            px::TexelRow texels{r0, r0 + stride, uint32_t(U - 32768 + 65536), uint32_t(dudx), uint32_t(vv >> 8) & 0xFF};
            px::bilinearOverRow(row + from, texels, to - from, tinted, color, alpha);
            continue;
        }
        // Turned.
        px::TexelLine line{pix, int64_t(stride), U - 32768, V - 32768, dudx, dvdx};
        px::bilinearLineOverRow(row + from, line, to - from, tinted, color, alpha);
    }
}

// Whether the item can hide anything at all (see hides()).
bool mayHide(const Item& it) {
    if (it.tinted || it.alpha != 256) return false;
    if (it.kind == Item::Kind::Solid) return (it.color >> 24) == 255 && it.m.b == 0 && it.m.c == 0;
    return it.exact && it.sw >= 16 && it.sh >= 16;
}

// Whether the piece's pixels [c0, c1) x [r0, r1) (within it) are all opaque.
bool opaqueOver(const PieceRuns& pr, int c0, int c1, int r0, int r1) {
    if (pr.opaque) return true;
    for (int py = r0; py < r1; ++py) {
        // One opaque run from c0 to c1 or beyond (runs of one kind never touch).
        uint32_t k = pr.rowStart[size_t(py)], end = pr.rowStart[size_t(py) + 1];
        while (k < end && pr.runs[k].x + pr.runs[k].len <= c0) ++k;
        if (k == end || !pr.runs[k].opaque || pr.runs[k].x > c0 || pr.runs[k].x + pr.runs[k].len < c1) return false;
    }
    return true;
}

// Whether the item puts down opaque pixels all over `area`, each the same whatever lies under
// it: then nothing under it there needs drawing.
bool hides(const Item& it, const IRect& area) {
    if (it.tinted || it.alpha != 256 || area.empty()) return false;
    if (it.kind == Item::Kind::Solid) {
        if ((it.color >> 24) != 255 || it.m.b != 0 || it.m.c != 0) return false;
        // An upright rectangle: its first and last rows stand for the rows between.
        for (int y : {area.y0, area.y1 - 1}) {
            int from, to;
            rowSpan(it, y, area, from, to);
            if (from > area.x0 || to < area.x1) return false;
        }
        return true;
    }
    if (!it.exact) return false;
    const int off = it.sx - it.du0;  // target x of the piece's first column
    const int c0 = area.x0 - off, c1 = area.x1 - off;
    if (c0 < 0 || c1 > it.sw) return false;
    const int r0 = area.y0 + it.dv0 - it.sy, r1 = area.y1 + it.dv0 - it.sy;
    if (r0 < 0 || r1 > it.sh) return false;
    return opaqueOver(runsOf(it), c0, c1, r0, r1);
}

// ---- rasters ------------------------------------------------------------------------

}  // namespace

namespace {

// What an item's pixels over transparency depend on, from the corner of what it draws: two
// items with the same key put down the same pixels, moved by whole pixels. Sources are mapped
// in fixed point, so the key holds the fixed-point mapping itself, the sub-pixel part included.
struct LookKey {
    const void* page = nullptr;
    const void* runs = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    uint32_t color = 0;
    int alpha = 0;
    bool tinted = false, exact = false;
    int64_t dudx = 0, dvdx = 0, dudy = 0, dvdy = 0, u0 = 0, v0 = 0, loU = 0, hiU = 0, loV = 0, hiV = 0;
    int du0 = 0, dv0 = 0;
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;  // the item's bounds from the corner of what it draws
    int w = 0, h = 0;                        // what it draws (its bounds within the frame)
    bool operator==(const LookKey&) const = default;
    size_t hash() const {
        size_t k = std::hash<const void*>()(page) ^ std::hash<const void*>()(runs) * 31u;
        for (int64_t v : {int64_t(sx), int64_t(sy), int64_t(sw), int64_t(sh), int64_t(color), int64_t(alpha), int64_t(tinted),
                          dudx, dvdx, dudy, dvdy, u0, v0, int64_t(bx0), int64_t(by0), int64_t(w), int64_t(h)})
            k = (k ^ size_t(v)) * 0x100000001B3ull;
        return k;
    }
};

LookKey lookKey(const Item& it, const IRect& at) {
    LookKey k;
    k.page = it.page;
    k.runs = it.runs;
    k.sx = it.sx; k.sy = it.sy; k.sw = it.sw; k.sh = it.sh;
    k.color = it.color;
    k.alpha = it.alpha;
    k.tinted = it.tinted;
    k.exact = it.exact;
    k.dudx = it.dudx; k.dvdx = it.dvdx; k.dudy = it.dudy; k.dvdy = it.dvdy;
    k.u0 = it.u00 + int64_t(at.x0) * it.dudx + int64_t(at.y0) * it.dudy;
    k.v0 = it.v00 + int64_t(at.x0) * it.dvdx + int64_t(at.y0) * it.dvdy;
    k.loU = it.loU; k.hiU = it.hiU; k.loV = it.loV; k.hiV = it.hiV;
    if (it.exact) {  // else unused
        k.du0 = it.du0 + at.x0;
        k.dv0 = it.dv0 + at.y0;
    }
    k.bx0 = it.bounds.x0 - at.x0; k.by0 = it.bounds.y0 - at.y0;
    k.bx1 = it.bounds.x1 - at.x0; k.by1 = it.bounds.y1 - at.y0;
    k.w = at.x1 - at.x0;
    k.h = at.y1 - at.y0;
    return k;
}

}  // namespace

// Kept by look, not by item: every item of the list that looks the same, moved by whole
// pixels, draws from one raster, and a raster no item holds now is kept a while for a look
// that comes back (a loop of tweened frames).
struct Compositor::Raster {
    std::shared_ptr<const Image> pixels;  // what the item puts down, premultiplied, over transparency
    PieceRuns runs;
    Item item;                             // those pixels 1:1 where the item that made it draws them
    LookKey key;
    size_t hash = 0;
    std::weak_ptr<const Image> source;     // the page it was drawn from: the entry may name another later
    uint64_t used = 0;                     // the compose that last drew from it
    bool held = false;                     // an item of the current list holds it
    bool loops = false;                    // its look comes back: made for one that did, or taken up again
};

// A tile's backdrop: the composite of the tile's lowest items over the whole tile, kept in
// m_backdrop. It stands for those items while each still looks the same, so a tile under a
// glow or a swaying head draws only the changing items and those above them.
struct Compositor::Backdrop {
    std::vector<Item> items;   // the tile's items it holds, bottom first (their looks only)
    // Their pages: an entry's address alone could name another page by the time it is read.
    std::vector<std::weak_ptr<const Image>> pages;
    uint32_t background = 0;
    bool valid = false;
};

// What one compose works with and leaves behind: kept between composes so that a compose
// allocates nothing once the screen has been shown (each is cleared where it is filled).
struct Compositor::Scratch {
    struct Slot {
        const void* owner;
        int sub, index;
        // By identity, then by place, so that of an identity twice the first comes first.
        bool operator<(const Slot& o) const { return sameAs(o) ? index < o.index : before(o); }
        bool before(const Slot& o) const { return owner != o.owner ? std::less<const void*>()(owner, o.owner) : sub < o.sub; }
        bool sameAs(const Slot& o) const { return owner == o.owner && sub == o.sub; }
    };
    std::vector<IRect> rects, merged;     // dirty, then merged
    std::vector<char> matched;            // per item of the frame before: matched by one of now
    std::vector<Slot> before;             // the frame before's items by identity, when looked up
    std::vector<const void*> owners;      // of the items now, sorted, when spare rasters may go
    std::vector<size_t> looks;            // of the items now that may get a raster, sorted
    std::vector<int> flat;                // what redraw() redraws
    // redraw(), per clip rectangle.
    std::vector<int> first;               // per tile: the index of the item it starts from, -1 for the background
    std::vector<char> fromBackdrop;       // per tile: starts from its backdrop, then item `first` up
    std::vector<size_t> touched, inTile;
    std::vector<Item> shown;
    std::vector<int> slot;
};

namespace {

// A raster is made for an item that has looked the same this many composes in a row, so that
// art that changes every frame or every other frame is not drawn twice.
constexpr int kRasterSettled = 2;
// Rasters hold at most this many stage-sized frames of pixels together (the still art of a
// screen and the loops of a swaying head and pulsing glows: about 3.7 on the care step at 1x).
// Counted in stage units, not frame pixels: at pixel scale 2 the same room is one frame, so
// the kept rasters do not take four times the memory when the frame does.
constexpr double kRasterBudget = 4;
// Rasters no item holds are kept, least recently used dropped first, up to this many.
constexpr size_t kRastersSpare = 256;
// A look seen again within this many composes after it left comes round in a loop: it gets
// a raster at once.
constexpr uint64_t kLookMemory = 300;
// A spare raster whose look came back stays this many composes after its last use while its
// piece is shown, even when a new look wants room: a loop longer than the budget keeps the
// rasters it has instead of dropping each just before its look comes round again.
constexpr uint64_t kLoopKept = 150;

// The item as it draws its raster: the raster's own item moved to where this one draws.
Item placed(const Item& it) {
    if (!it.raster) return it;
    Item d = it.raster->item;
    d.bounds = {d.bounds.x0 + it.rdx, d.bounds.y0 + it.rdy, d.bounds.x1 + it.rdx, d.bounds.y1 + it.rdy};
    d.du0 -= it.rdx;
    d.dv0 -= it.rdy;
    return d;
}

// Pieces whose drawing costs more than a copy: filtered, faded or tinted. Tiny ones (glyphs)
// are left out, as their buffers would cost more than they save.
bool worthRaster(const Item& it) {
    if (it.kind != Item::Kind::Piece || (it.exact && it.alpha == 256 && !it.tinted)) return false;
    return it.bounds.area() >= 256;
}

// Draws the item onto transparency over `at` (target pixels): every pixel gets exactly what
// the item puts down there, since over(0, s) = s, and 0 where it puts down nothing.
std::shared_ptr<Image> drawAlone(const Item& it, const IRect& at) {
    Item moved = it;
    // Sources are mapped from target pixels in whole fixed-point steps, so moving the origin
    // moves no source position by a hair.
    moved.u00 += int64_t(at.x0) * it.dudx + int64_t(at.y0) * it.dudy;
    moved.v00 += int64_t(at.x0) * it.dvdx + int64_t(at.y0) * it.dvdy;
    moved.bounds = {it.bounds.x0 - at.x0, it.bounds.y0 - at.y0, it.bounds.x1 - at.x0, it.bounds.y1 - at.y0};
    moved.du0 += at.x0;
    moved.dv0 += at.y0;
    moved.raster = nullptr;
    auto out = std::make_shared<Image>(at.x1 - at.x0, at.y1 - at.y0, 0);
    Target t{out->pixels.data(), out->width, out->height};
    drawItem(t, moved, {0, 0, out->width, out->height});
    return out;
}

// ---- the tree walk ------------------------------------------------------------------

// Rounded half up, as std::lround would (exactly: a double less its whole part is exact),
// without the library call it is in WebAssembly; a NaN stays lround's.
int opacityOf(double alpha) {
    const double v = std::clamp(alpha, 0.0, 1.0) * 256.0;
    if (!(v >= 0)) return int(std::lround(v));
    const int i = int(v);
    return i + (v - double(i) >= 0.5);
}

uint32_t nextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = c & (0x3F >> extra);
    if (!extra) return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Set when a piece is left out because its page is not at hand (yet): the frame is not whole.
bool g_pageMissing = false;

// The pages asked for during one compose, with their answers: within a compose no page is
// freed, so asking again for a page of the same sprite sheet (most of a screen's pieces)
// would only find it again. Off outside compose(), where a page may have gone since.
struct PageMemo {
    bool on = false;
    int count = 0, next = 0;
    const Image* pages[16];
    bool answers[16];
};
PageMemo g_pageMemo;

bool usePage(const Image& page) {
    PageMemo& m = g_pageMemo;
    if (!m.on) return AtlasPages::use(page);
    for (int i = 0; i < m.count; ++i)
        if (m.pages[i] == &page) return m.answers[i];
    const bool ok = AtlasPages::use(page);
    const int slot = m.count < 16 ? m.count++ : (m.next++ & 15);
    m.pages[slot] = &page;
    m.answers[slot] = ok;
    return ok;
}

struct PageMemoScope {
    PageMemoScope() { g_pageMemo.on = true; g_pageMemo.count = 0; }
    ~PageMemoScope() { g_pageMemo.on = false; }
};

bool usable(const std::shared_ptr<const Image>& page) {
    if (usePage(*page)) return true;
    g_pageMissing = true;
    return false;
}

bool pieceItem(const Drawing& d, const Matrix& m, Item& it) {
    if (!d.page || d.srcWidth <= 0 || d.srcHeight <= 0 || d.placement.isEmpty() || !usable(d.page)) return false;
    it.kind = Item::Kind::Piece;
    it.page = &d.page;
    it.sx = d.srcX; it.sy = d.srcY; it.sw = d.srcWidth; it.sh = d.srcHeight;
    double ks = d.placement.width / d.srcWidth, kt = d.placement.height / d.srcHeight;
    // Texel space to the object's own coordinates, then on to the target.
    Matrix texel{ks, 0, 0, kt, d.placement.x - d.srcX * ks, d.placement.y - d.srcY * kt};
    it.m = m * texel;
    return prepare(it);
}

bool shapeItem(const Shape& s, const Matrix& m, Item& it) {
    it.owner = &s;
    if (s.drawing()) return pieceItem(*s.drawingFor(m), m, it);
    if (!(s.color() >> 24) || s.rect().isEmpty()) return false;
    it.kind = Item::Kind::Solid;
    it.solid = s.rect();
    it.color = s.color();
    it.m = m;
    return prepare(it);
}

void addText(const TextField& tf, const Matrix& m, int alpha, std::vector<Item>& out) {
    const TextStyle& st = tf.style();
    Stage* stage = Stage::current();
    if (!stage || tf.text().empty()) return;
    std::shared_ptr<const Font> font = stage->library().font(st.font);
    const FontStrike* strike = font ? font->strikeFor(st.size) : nullptr;
    if (!strike || strike->size <= 0) return;
    double k = st.size / strike->size;
    struct Placed { const Glyph* g; double x; };
    static std::vector<Placed> placed;  // kept, so a text drawn each compose allocates nothing
    placed.clear();
    double pen = 0;
    uint32_t prev = 0;
    const std::string& text = tf.text();
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = nextCodePoint(text, i);
        if (cp == '\n' || cp == '\r' || cp == '\t') cp = ' ';
        const Glyph* g = strike->glyph(cp);
        if (!g) g = strike->glyph('?');
        if (!g) continue;
        if (prev) pen += strike->kern(prev, cp) * k;
        placed.push_back({g, pen});
        pen += g->advance * k;
        prev = cp;
    }
    // One line, aligned in the box and centred in its height on the font's line.
    double x0 = st.align == "center" ? (st.width - pen) / 2 : st.align == "right" ? st.width - pen : 0;
    double baseline = (st.height - (strike->ascent - strike->descent) * k) / 2 + strike->ascent * k;
    uint32_t ta = st.color >> 24;
    int glyphAlpha = (alpha * int(ta) + 127) / 255;
    if (!glyphAlpha) return;
    for (size_t n = 0; n < placed.size(); ++n) {
        const Glyph& g = *placed[n].g;
        if (!g.page || g.width <= 0 || g.height <= 0 || !usable(g.page)) continue;
        Item& it = out.emplace_back();
        it.owner = &tf;
        it.sub = int(n) + 1;
        it.kind = Item::Kind::Piece;
        it.page = &g.page;
        it.sx = g.srcX; it.sy = g.srcY; it.sw = g.width; it.sh = g.height;
        it.tinted = true;
        it.color = st.color | 0xFF000000u;
        it.alpha = glyphAlpha;
        double s = k / strike->pixelScale;
        double gx = std::round(x0 + placed[n].x) + g.offsetX * k, gy = std::round(baseline) + g.offsetY * k;
        it.m = m * Matrix{s, 0, 0, s, gx - g.srcX * s, gy - g.srcY * s};
        if (!prepare(it)) out.pop_back();
    }
}

// The item list of the compose before, while a compose collects: a shape made from the same
// drawing, matrix and opacity as its item there takes that item as it stands, instead of
// working out its mapping again (most of a screen stands still).
struct PreviousItems {
    const std::vector<Item>* list = nullptr;
    size_t next = 0;  // where the next shape's item is looked for
};
PreviousItems g_previous;

bool sameMatrix(const Matrix& a, const Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

const Item* previousItem(const Shape& s) {
    PreviousItems& p = g_previous;
    if (!p.list) return nullptr;
    for (size_t k = p.next; k < p.list->size() && k < p.next + 2; ++k) {  // one gone before it at most
        const Item& old = (*p.list)[k];
        if (old.owner == &s && old.sub == 0) {
            p.next = k + 1;
            return &old;
        }
    }
    return nullptr;
}

void collectShape(const Shape& s, const Matrix& m, int alpha, std::vector<Item>& out) {
    const Drawing* d = s.drawing() ? s.drawingFor(m) : nullptr;
    if (const Item* old = previousItem(s); old && old->alpha == alpha && sameMatrix(old->raw, m) && old->source == d &&
                                           (d ? old->sx == d->srcX && old->sy == d->srcY && old->sw == d->srcWidth && old->sh == d->srcHeight
                                              : old->solid == s.rect() && old->color == s.color())) {
        if (d && !usable(d->page)) return;
        // Copied once, straight into the list: an item is a few hundred bytes, and a screen
        // has hundreds of them.
        Item& it = out.emplace_back(*old);
        it.unchanged = 0;
        it.raster = nullptr;
        it.rdx = it.rdy = 0;
        it.sharers = 0;
        it.look = 0;
        it.recurs = false;
        return;
    }
    Item& it = out.emplace_back();
    it.alpha = alpha;
    if (!shapeItem(s, m, it)) {
        out.pop_back();
        return;
    }
    it.raw = m;
    it.source = d;
}

void collect(const DisplayObject& o, const Matrix& m, double alpha, std::vector<Item>& out) {
    switch (o.kind()) {
    case DisplayKind::Shape:
        if (const int a = opacityOf(alpha)) collectShape(static_cast<const Shape&>(o), m, a, out);
        break;
    case DisplayKind::Text:
        addText(static_cast<const TextField&>(o), m, opacityOf(alpha), out);
        break;
    case DisplayKind::Clip: {
        auto& mc = static_cast<const MovieClip&>(o);
        for (int i = 0; i < mc.numChildren(); ++i) {
            const DisplayObject* c = mc.getChildAt(i);
            if (!c->visible()) continue;
            double a = alpha * c->alpha();
            if (a <= 0) continue;
            collect(*c, m * c->localMatrix(), a, out);
        }
        break;
    }
    }
}

// Marks the pages of everything in the tree as used, hidden parts included.
void keepPages(const DisplayObject& o) {
    if (o.kind() == DisplayKind::Shape) {
        if (const Drawing* d = static_cast<const Shape&>(o).artDrawing(); d && d->page) usePage(*d->page);
    } else if (o.kind() == DisplayKind::Text) {
        auto& tf = static_cast<const TextField&>(o);
        Stage* stage = Stage::current();
        std::shared_ptr<const Font> font = stage ? stage->library().font(tf.style().font) : nullptr;
        const FontStrike* strike = font ? font->strikeFor(tf.style().size) : nullptr;
        if (!strike) return;
        const std::string& text = tf.text();
        for (size_t i = 0; i < text.size();)
            if (const Glyph* g = strike->glyph(nextCodePoint(text, i)); g && g->page) usePage(*g->page);
    } else if (o.kind() == DisplayKind::Clip) {
        auto& mc = static_cast<const MovieClip&>(o);
        for (int i = 0; i < mc.numChildren(); ++i) keepPages(*mc.getChildAt(i));
    }
}

}  // namespace

// ---- compose ------------------------------------------------------------------------

namespace {
// Every compositor alive, for the decode of a page to ask them for room first: the peak of a
// screen change is the page being decoded beside the screen still shown.
std::vector<Compositor*>& liveCompositors() {
    static std::vector<Compositor*> live;
    return live;
}
void makeRoomForADecode() {
    for (Compositor* c : liveCompositors()) c->letGoOfSpares();
}
}  // namespace

Compositor::Compositor(int width, int height)
    : m_scratch(std::make_unique<Scratch>()), m_frame(width, height, 0xFFFFFFFF), m_width(width), m_height(height) {
    liveCompositors().push_back(this);
    AtlasPages::setBeforeDecode(&makeRoomForADecode);
}

void Compositor::setPixelScale(int s) {
    s = std::clamp(s, 1, 4);
    if (s == m_scale) return;
    m_scale = s;
    m_frame = Image(m_width * s, m_height * s, m_background);
    m_items.clear();
    m_previous.clear();
    dropRasters(true);
    m_backdrops.clear();
    m_valid = false;
}
Compositor::~Compositor() {
    auto& live = liveCompositors();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Compositor::letGoOfSpares() {
    // Pages are decoded while items are collected or hit-tested, never while tiles are drawn,
    // so the backdrops are not in use here; a held raster is, and stays.
    for (size_t i = m_rasters.size(); i-- > 0;)
        if (!m_rasters[i]->held) dropRaster(i);
    m_backdrops.clear();
    m_backdrop = Image();
}

void Compositor::setBackground(uint32_t color) {
    m_background = color | 0xFF000000u;
    m_valid = false;
}

void Compositor::composeWhole(const MovieClip& root) {
    m_valid = false;
    compose(root);
}

void Compositor::compose(const MovieClip& root) {
    const uint64_t version = DisplayObject::treeVersion();
    if (m_valid && m_shownWhole && m_shownRoot == &root && m_shownVersion == version) {
        // Nothing changed: nothing to compose. The pages in the tree are still in use.
        m_dirty.clear();
        {
            PageMemoScope memo;
            keepPages(root);
        }
        AtlasPages::endFrame();
        return;
    }
    composeFrame(root);
    AtlasPages::endFrame();
}

void Compositor::composeFrame(const MovieClip& root) {
    PageMemoScope memo;
    const uint64_t version = DisplayObject::treeVersion();
    std::swap(m_items, m_previous);
    m_items.clear();
    g_pageMissing = false;
    // The root's own transform is not applied, as in DisplayObject::stageMatrix.
    g_previous = {&m_previous, 0};
    if (root.visible() && root.alpha() > 0) collect(root, Matrix{double(m_scale), 0, 0, double(m_scale), 0, 0}, root.alpha(), m_items);
    g_previous = {};
    m_shownRoot = &root;
    m_shownVersion = version;
    m_shownWhole = !g_pageMissing;

    const IRect whole{0, 0, m_frame.width, m_frame.height};
    Scratch& sc = *m_scratch;
    std::vector<IRect>& rects = sc.rects;
    rects.clear();
    {
        // Each item against itself in the frame before: what changed is dirty, what did not
        // keeps its raster.
        // Most items stand where they stood, just after the one matched before them: the
        // others are looked up in the frame before's items sorted by identity, sorted only
        // when one is looked up.
        std::vector<Scratch::Slot>& before = sc.before;
        before.clear();
        std::vector<char>& matched = sc.matched;
        matched.assign(m_previous.size(), 0);
        int lastMatched = -1;
        for (Item& it : m_items) {
            const size_t next = size_t(lastMatched + 1);
            int j = -1;
            if (next < m_previous.size() && m_previous[next].owner == it.owner && m_previous[next].sub == it.sub) {
                j = int(next);
            } else {
                if (before.empty() && !m_previous.empty()) {
                    for (size_t i = 0; i < m_previous.size(); ++i) before.push_back({m_previous[i].owner, m_previous[i].sub, int(i)});
                    std::sort(before.begin(), before.end());
                }
                const Scratch::Slot key{it.owner, it.sub, 0};
                auto f = std::lower_bound(before.begin(), before.end(), key, [](const Scratch::Slot& a, const Scratch::Slot& b) { return a.before(b); });
                if (f != before.end() && f->sameAs(key)) j = f->index;
            }
            if (j < 0 || matched[size_t(j)]) { rects.push_back(it.bounds); continue; }
            matched[size_t(j)] = 1;
            const Item& old = m_previous[size_t(j)];
            const bool same = it.sameLook(old);
            if (same) {
                it.unchanged = old.unchanged + 1;
                it.look = old.look;
                it.raster = old.raster;
                it.rdx = old.rdx;
                it.rdy = old.rdy;
            }
            // Changed, or drawn in another order relative to the items kept: both places.
            if (!same || j < lastMatched) {
                rects.push_back(it.bounds);
                rects.push_back(old.bounds);
            }
            lastMatched = std::max(lastMatched, j);
        }
        for (size_t j = 0; j < m_previous.size(); ++j)
            if (!matched[j]) rects.push_back(m_previous[j].bounds);
        if (!m_valid) rects.assign(1, whole);
    }
    ++m_composes;
    dropRasters(false);
    if (m_keepRasters) {
        // Looks that several items share this compose: worth one raster for all, settled or
        // not. Turned looks that come back after they left (a loop of tweened frames): the same.
        std::vector<size_t>& looks = sc.looks;
        looks.clear();
        const IRect frame{0, 0, m_frame.width, m_frame.height};
        for (Item& it : m_items) {
            if (it.raster || !worthRaster(it)) continue;
            if (!it.look) {
                const IRect at = it.bounds.clipped(frame);
                if (at.empty()) continue;
                it.look = lookKey(it, at).hash() | 1;
            }
            looks.push_back(it.look);
            // Turned pieces only: their filter costs many times a copy, so a raster pays on the
            // loop's next pass; scaled ones cost little more than the raster's own making.
            if (it.unchanged == 0 && (it.dvdx != 0 || it.dudy != 0)) {
                auto [seen, fresh] = m_seenLooks.try_emplace(it.look, m_composes);
                it.recurs = !fresh && seen->second < m_composes && m_composes - seen->second <= kLookMemory;
                seen->second = m_composes;
            }
        }
        std::sort(looks.begin(), looks.end());
        for (Item& it : m_items) {
            it.sharers = 0;
            if (it.look && !it.raster) {
                const auto [from, to] = std::equal_range(looks.begin(), looks.end(), it.look);
                it.sharers = int(to - from);
            }
        }
        if (m_composes % kLookMemory == 0)
            std::erase_if(m_seenLooks, [&](const auto& kv) { return m_composes - kv.second > kLookMemory; });
        if (m_seenLooks.size() > 16384) m_seenLooks.clear();  // art that never looks the same twice
    }
    // Clip to the frame and merge overlapping rectangles; many small ones become one.
    std::vector<IRect>& merged = sc.merged;
    merged.clear();
    for (IRect r : rects) {
        r = r.clipped(whole);
        if (r.empty()) continue;
        bool grew = true;
        while (grew) {
            grew = false;
            for (size_t i = 0; i < merged.size(); ++i)
                if (merged[i].intersects(r) || merged[i].united(r).area() <= merged[i].area() + r.area()) {
                    r = r.united(merged[i]);
                    merged.erase(merged.begin() + long(i));
                    grew = true;
                    break;
                }
        }
        merged.push_back(r);
    }
    long long total = 0;
    for (const IRect& r : merged) total += r.area();
    if (merged.size() > 24 || total * 2 > whole.area()) {
        IRect u = merged.empty() ? IRect{} : merged.front();
        for (const IRect& r : merged) u = u.united(r);
        merged.assign(1, total * 2 > whole.area() ? whole : u);
    }
    // A new screen: no backdrop is kept across it, as what they name may be gone, and none is
    // made for a whole frame.
    const bool wholeFrame = merged.size() == 1 && merged.front().area() == whole.area();
    if (wholeFrame) {
        for (Backdrop& b : m_backdrops) b.valid = false;
        // The spare rasters of pieces no longer shown go with their screen, not one by one
        // later, each when a look of the next screen wants room in the middle of its play.
        if (std::any_of(m_rasters.begin(), m_rasters.end(), [](const auto& r) { return !r->held; })) {
            std::vector<const void*>& shown = sc.owners;
            shown.clear();
            for (const Item& it : m_items) shown.push_back(it.owner);
            std::sort(shown.begin(), shown.end(), std::less<const void*>());
            for (size_t i = m_rasters.size(); i-- > 0;)
                if (!m_rasters[i]->held && !std::binary_search(shown.begin(), shown.end(), m_rasters[i]->item.owner, std::less<const void*>()))
                    dropRaster(i);
        }
    }
    m_dirty.clear();
    std::vector<int>& flat = sc.flat;
    flat.clear();
    for (const IRect& r : merged) {
        m_dirty.push_back(Rect{double(r.x0), double(r.y0), double(r.x1 - r.x0), double(r.y1 - r.y0)});
        flat.insert(flat.end(), {r.x0, r.y0, r.x1, r.y1});
    }
    redraw(flat, !wholeFrame);
    m_valid = true;
    // What lies in the tree keeps its pages, shown or not; the rest may be freed.
    keepPages(root);
}

// Each clip rectangle is cut into tiles on a grid of kTile pixels. A tile starts from the
// topmost item that hides all of it, or from the background colour, and draws only the items
// from there up; an item is drawn once over the stretches of tiles it reaches.
constexpr int kTile = 64;

void Compositor::redraw(const std::vector<int>& rects, bool keepBackdrops) {
    Target t{m_frame.pixels.data(), m_frame.width, m_frame.height};
    const bool backdrops = m_keepRasters && keepBackdrops;
    const int gridCols = (m_frame.width + kTile - 1) / kTile, gridRows = (m_frame.height + kTile - 1) / kTile;
    if (backdrops && m_backdrops.size() != size_t(gridCols) * size_t(gridRows)) {
        m_backdrops.assign(size_t(gridCols) * size_t(gridRows), {});
        m_backdrop = Image(m_frame.width, m_frame.height, 0);
    }
    Target bt{m_backdrop.pixels.data(), m_backdrop.width, m_backdrop.height};
    Scratch& sc = *m_scratch;
    std::vector<int>& first = sc.first;
    std::vector<char>& fromBackdrop = sc.fromBackdrop;
    std::vector<size_t>& touched = sc.touched;
    std::vector<size_t>& inTile = sc.inTile;
    std::vector<Item>& shown = sc.shown;
    std::vector<int>& slot = sc.slot;
    for (size_t k = 0; k + 3 < rects.size(); k += 4) {
        const IRect clip{rects[k], rects[k + 1], rects[k + 2], rects[k + 3]};
        const int tx0 = clip.x0 / kTile, ty0 = clip.y0 / kTile;
        const int cols = (clip.x1 - 1) / kTile - tx0 + 1, rows = (clip.y1 - 1) / kTile - ty0 + 1;
        // Whole tiles, for their backdrops.
        const IRect grid = IRect{tx0 * kTile, ty0 * kTile, (tx0 + cols) * kTile, (ty0 + rows) * kTile}.clipped(
            {0, 0, m_frame.width, m_frame.height});
        touched.clear();
        for (size_t i = 0; i < m_items.size(); ++i) {
            Item& it = m_items[i];
            if (!it.bounds.intersects(backdrops ? grid : clip)) continue;
            if (!it.raster && it.bounds.intersects(clip)) rasterFor(it);
            touched.push_back(i);
        }
        // Items drawn from rasters, each moved to where it draws.
        shown.clear();
        slot.assign(m_items.size(), -1);
        for (size_t i : touched)
            if (m_items[i].raster) {
                slot[i] = int(shown.size());
                shown.push_back(placed(m_items[i]));
            }
        auto drawn = [&](size_t i) -> const Item& { return slot[i] >= 0 ? shown[size_t(slot[i])] : m_items[i]; };
        auto cell = [&](int c, int r) {
            return IRect{(tx0 + c) * kTile, (ty0 + r) * kTile, (tx0 + c + 1) * kTile, (ty0 + r + 1) * kTile}.clipped(clip);
        };
        // From the top down, each item that can hide anything claims the tiles it hides and no
        // item above it claimed.
        first.assign(size_t(cols) * size_t(rows), -1);
        fromBackdrop.assign(size_t(cols) * size_t(rows), 0);
        for (size_t n = touched.size(); n-- > 0;) {
            const Item& it = drawn(touched[n]);
            if (!mayHide(it)) continue;
            const IRect reach = it.bounds.clipped(clip);
            if (reach.empty()) continue;
            if (it.kind == Item::Kind::Piece) {
                // An exact piece (see mayHide) hides only tiles that lie wholly inside it: the
                // others are passed over without a look at its runs (most tiles a sprite reaches).
                const int px0 = it.sx - it.du0, py0 = it.sy - it.dv0, px1 = px0 + it.sw, py1 = py0 + it.sh;
                const IRect inner = IRect{px0, py0, px1, py1}.clipped(clip);
                if (inner.empty()) continue;
                const PieceRuns* pr = nullptr;
                for (int r = inner.y0 / kTile - ty0; r <= (inner.y1 - 1) / kTile - ty0; ++r)
                    for (int c = inner.x0 / kTile - tx0; c <= (inner.x1 - 1) / kTile - tx0; ++c) {
                        int& f = first[size_t(r * cols + c)];
                        if (f >= 0) continue;
                        const IRect a = cell(c, r);
                        if (a.x0 < px0 || a.x1 > px1 || a.y0 < py0 || a.y1 > py1) continue;
                        if (!pr) pr = &runsOf(it);
                        if (opaqueOver(*pr, a.x0 - px0, a.x1 - px0, a.y0 - py0, a.y1 - py0)) f = int(touched[n]);
                    }
                continue;
            }
            for (int r = reach.y0 / kTile - ty0; r <= (reach.y1 - 1) / kTile - ty0; ++r)
                for (int c = reach.x0 / kTile - tx0; c <= (reach.x1 - 1) / kTile - tx0; ++c) {
                    int& f = first[size_t(r * cols + c)];
                    if (f < 0 && hides(it, cell(c, r))) f = int(touched[n]);
                }
        }
        if (backdrops)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const IRect whole = IRect{(tx0 + c) * kTile, (ty0 + r) * kTile, (tx0 + c + 1) * kTile, (ty0 + r + 1) * kTile}
                                            .clipped({0, 0, m_frame.width, m_frame.height});
                    inTile.clear();
                    for (size_t i : touched)
                        if (m_items[i].bounds.intersects(whole)) inTile.push_back(i);
                    Backdrop& b = m_backdrops[size_t(ty0 + r) * size_t(gridCols) + size_t(tx0 + c)];
                    // The kept backdrop still holds when the tile's lowest items are the ones it
                    // was made from, each looking the same.
                    size_t held = 0;
                    if (b.valid && b.background == m_background && b.items.size() <= inTile.size()) {
                        while (held < b.items.size() && b.items[held].owner == m_items[inTile[held]].owner &&
                               b.items[held].sub == m_items[inTile[held]].sub && b.items[held].sameLook(m_items[inTile[held]]) &&
                               (!m_items[inTile[held]].page || b.pages[held].lock() == *m_items[inTile[held]].page))
                            ++held;
                        if (held < b.items.size()) held = 0;
                    }
                    if (!held) {
                        // Made anew from the items below the lowest that changed this compose,
                        // when some item under it is drawn at all.
                        size_t below = 0;
                        while (below < inTile.size() && m_items[inTile[below]].unchanged > 0) ++below;
                        b.valid = false;
                        if (below == 0 || below == inTile.size() || int(inTile[below - 1]) < first[size_t(r * cols + c)]) continue;
                        int start = -1;
                        for (size_t n = below; n-- > 0;)
                            if (mayHide(drawn(inTile[n])) && hides(drawn(inTile[n]), whole)) { start = int(n); break; }
                        if (start < 0)
                            for (int y = whole.y0; y < whole.y1; ++y)
                                px::fillRow(bt.px + size_t(y) * size_t(bt.width) + size_t(whole.x0), m_background, whole.x1 - whole.x0);
                        for (size_t n = size_t(std::max(start, 0)); n < below; ++n) drawItem(bt, drawn(inTile[n]), whole);
                        b.items.clear();
                        b.pages.clear();
                        for (size_t n = 0; n < below; ++n) {
                            Item look = m_items[inTile[n]];
                            look.raster = nullptr;
                            look.runs = nullptr;
                            b.items.push_back(look);
                            b.pages.push_back(look.page ? *look.page : nullptr);
                        }
                        b.background = m_background;
                        b.valid = true;
                        held = below;
                    }
                    // Worth it only where no item above the backdrop hides the tile.
                    const int next = held < inTile.size() ? int(inTile[held]) : int(m_items.size());
                    int& f = first[size_t(r * cols + c)];
                    if (f < next) {
                        f = next;
                        fromBackdrop[size_t(r * cols + c)] = 1;
                    }
                }
        // Over each row of tiles, the stretches of tiles that draw item i (the background: -1).
        auto spans = [&](int i, const IRect& reach, auto&& draw) {
            if (reach.empty()) return;
            const int c0 = reach.x0 / kTile - tx0, c1 = (reach.x1 - 1) / kTile - tx0;
            const int r0 = reach.y0 / kTile - ty0, r1 = (reach.y1 - 1) / kTile - ty0;
            // Most often nothing below claims any tile the item reaches: one call for all of it.
            bool everywhere = true;
            for (int r = r0; r <= r1 && everywhere; ++r)
                for (int c = c0; c <= c1; ++c)
                    if (first[size_t(r * cols + c)] > i) { everywhere = false; break; }
            if (everywhere) {
                draw(reach);
                return;
            }
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1;) {
                    if (first[size_t(r * cols + c)] > i) { ++c; continue; }
                    int e = c;
                    while (e + 1 <= c1 && first[size_t(r * cols + e + 1)] <= i) ++e;
                    draw(IRect{cell(c, r).x0, cell(c, r).y0, cell(e, r).x1, cell(e, r).y1}.clipped(reach));
                    c = e + 1;
                }
        };
        spans(-1, clip, [&](const IRect& a) {
            for (int y = a.y0; y < a.y1; ++y) px::fillRow(t.px + size_t(y) * size_t(t.width) + size_t(a.x0), m_background, a.x1 - a.x0);
        });
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols;) {
                if (!fromBackdrop[size_t(r * cols + c)]) { ++c; continue; }
                int e = c;
                while (e + 1 < cols && fromBackdrop[size_t(r * cols + e + 1)]) ++e;
                const IRect a{cell(c, r).x0, cell(c, r).y0, cell(e, r).x1, cell(e, r).y1};
                for (int y = a.y0; y < a.y1; ++y)
                    px::copyRow(t.px + size_t(y) * size_t(t.width) + size_t(a.x0), bt.px + size_t(y) * size_t(bt.width) + size_t(a.x0),
                                a.x1 - a.x0);
                c = e + 1;
            }
        for (size_t i : touched) {
            const Item& it = drawn(i);
            spans(int(i), it.bounds.clipped(clip), [&](const IRect& a) { drawItem(t, it, a); });
        }
    }
}

Compositor::Raster* Compositor::rasterFor(Item& it) {
    if (!m_keepRasters || !worthRaster(it)) return nullptr;
    const IRect at = it.bounds.clipped({0, 0, m_frame.width, m_frame.height});
    if (at.empty()) return nullptr;
    const LookKey key = lookKey(it, at);
    const size_t hash = key.hash() | 1;
    auto attach = [&](Raster* r) {
        if (!r->held && r->used) r->loops = true;  // taken up again after it was spare
        r->held = true;
        r->used = m_composes;
        it.raster = r;
        it.rdx = at.x0 - r->item.bounds.x0;
        it.rdy = at.y0 - r->item.bounds.y0;
        return r;
    };
    if (auto found = m_rasterIndex.find(hash); found != m_rasterIndex.end()) {
        Raster* r = found->second;
        if (r->key == key && it.page && r->source.lock() == *it.page) return attach(r);
    }
    if (it.unchanged < kRasterSettled && it.sharers < 2 && !it.recurs) return nullptr;
    const double budget = kRasterBudget * double(m_width) * m_height;
    // Room first: the spare rasters used longest ago go, but for those of a loop still running
    // (its piece is still shown, in another look).
    auto shown = [&](const void* owner) {
        if (m_ownersAt != m_composes) {
            m_owners.clear();
            for (const Item& i : m_items) m_owners.insert(i.owner);
            m_ownersAt = m_composes;
        }
        return m_owners.count(owner) > 0;
    };
    auto droppable = [&](const Raster& r) { return !r.held && !(r.loops && m_composes - r.used < kLoopKept && shown(r.item.owner)); };
    auto spare = [&](bool overBudget) {
        size_t n = 0;
        for (auto& r : m_rasters) n += !r->held;
        return overBudget ? n > 0 : n >= kRastersSpare;
    };
    while (spare(double(m_rasterPixels + at.area()) > budget) || spare(false)) {
        size_t oldest = m_rasters.size();
        for (size_t i = 0; i < m_rasters.size(); ++i)
            if (droppable(*m_rasters[i]) && (oldest == m_rasters.size() || m_rasters[i]->used < m_rasters[oldest]->used)) oldest = i;
        if (oldest == m_rasters.size()) break;
        dropRaster(oldest);
    }
    if (double(m_rasterPixels + at.area()) > budget) return nullptr;
    auto r = std::make_unique<Raster>();
    r->pixels = drawAlone(it, at);
    findRuns(r->runs, r->pixels->pixels.data(), size_t(at.x1 - at.x0), at.x1 - at.x0, at.y1 - at.y0);
    Item& d = r->item;
    d.owner = it.owner;
    d.sub = it.sub;
    d.page = &r->pixels;
    d.sw = at.x1 - at.x0;
    d.sh = at.y1 - at.y0;
    d.bounds = at;
    d.exact = true;
    d.du0 = -at.x0;
    d.dv0 = -at.y0;
    d.runs = &r->runs;
    r->key = key;
    r->hash = hash;
    r->source = *it.page;
    r->loops = it.recurs;
    ++m_rastersMade;
    m_rasterPixels += at.area();
    m_rasterIndex[hash] = r.get();
    m_rasters.push_back(std::move(r));
    return attach(m_rasters.back().get());
}

void Compositor::dropRaster(size_t i) {
    m_rasterPixels -= m_rasters[i]->item.bounds.area();
    if (auto found = m_rasterIndex.find(m_rasters[i]->hash); found != m_rasterIndex.end() && found->second == m_rasters[i].get())
        m_rasterIndex.erase(found);
    m_rasters[i] = std::move(m_rasters.back());
    m_rasters.pop_back();
}

void Compositor::dropRasters(bool all) {
    for (auto& r : m_rasters) r->held = false;
    if (!all) {
        for (const Item& it : m_items)
            if (it.raster) it.raster->held = true;
        return;  // the rest are spare: kept for a look that comes back, dropped when room is needed
    }
    m_rasters.clear();
    m_rasterIndex.clear();
    m_rasterPixels = 0;
}

int Compositor::keptRasters() const {
    int n = 0;
    for (const auto& r : m_rasters) n += r->held;
    return n;
}

void Compositor::setKeepsRasters(bool on) {
    m_keepRasters = on;
    if (!on) {
        for (Item& it : m_items) it.raster = nullptr;
        for (Item& it : m_previous) it.raster = nullptr;
        dropRasters(true);
        m_backdrops.clear();
    }
}

// ---- snapshot and hits --------------------------------------------------------------

Image Compositor::snapshot(const DisplayObject& object, int width, int height) {
    return render(object, Rect{0, 0, double(width), double(height)}, 1);
}

Image Compositor::render(const DisplayObject& object, const Rect& area, double scale) {
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(area.x) || !std::isfinite(area.y)) return {};
    const double w = std::ceil(area.width * scale - 1e-9), h = std::ceil(area.height * scale - 1e-9);
    if (!(w >= 1 && h >= 1 && w <= 8192 && h <= 8192)) return {};
    Image out(int(w), int(h), 0);
    std::vector<Item> items;
    collect(object, Matrix{scale, 0, 0, scale, -area.x * scale, -area.y * scale}, 1.0, items);
    Target t{out.pixels.data(), out.width, out.height};
    IRect all{0, 0, out.width, out.height};
    for (const Item& it : items) drawItem(t, it, all);
    // Back from premultiplied to straight colour; a pixel without alpha is 0.
    for (uint32_t& p : out.pixels) p = unpremultiply(p);
    return out;
}

int Compositor::drawnAlpha(const Shape& shape, Point stagePoint) { return drawnAlpha(shape, stagePoint, shape.stageMatrix()); }

int Compositor::drawnAlpha(const Shape& shape, Point stagePoint, const Matrix& stageMatrix) {
    // On the stage's frame grid, so a 2x frame is hit where it is drawn too.
    Stage* stage = Stage::current();
    double s = stage ? stage->compositor().pixelScale() : 1;
    Item it;
    if (!shapeItem(shape, Matrix{s, 0, 0, s, 0, 0} * stageMatrix, it)) return 0;
    if (!std::isfinite(stagePoint.x) || !std::isfinite(stagePoint.y)) return 0;
    // A hair of slack: a point mapped to local coordinates and back lands in the same pixel.
    int64_t x = int64_t(std::floor(stagePoint.x * s + 1e-7)), y = int64_t(std::floor(stagePoint.y * s + 1e-7));
    int64_t U = it.u00 + x * it.dudx + y * it.dudy, V = it.v00 + x * it.dvdx + y * it.dvdy;
    if (U < it.loU || U >= it.hiU || V < it.loV || V >= it.hiV) return 0;
    if (it.kind == Item::Kind::Solid) return int(it.color >> 24);
    return int(sampleAt((*it.page)->pixels.data(), size_t((*it.page)->width), U, V) >> 24);
}

}  // namespace rt

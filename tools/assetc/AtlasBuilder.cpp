// Atlas packing with gutters and edge extrusion.
#include "AtlasBuilder.h"

#include <algorithm>
#include <cstring>

#define STB_RECT_PACK_IMPLEMENTATION
#include "stb_rect_pack.h"

namespace assetc {

namespace {
constexpr int Border = 2;  // one pixel of extrusion, one of transparent gutter, on each side

// Writes one pixel beyond the piece on all four sides without a bounds check, so the piece must
// lie at least one pixel inside the page. The offset by Border in packAtlas ensures that.
void blit(rt::Image& page, const Piece& p) {
    const rt::Image& im = *p.image;
    auto at = [&](int x, int y) -> uint32_t& { return page.pixels[size_t(y) * size_t(page.width) + size_t(x)]; };
    for (int y = 0; y < im.height; ++y)
        std::memcpy(&at(p.x, p.y + y), &im.pixels[size_t(y) * size_t(im.width)], size_t(im.width) * 4);
    // Extrude: the ring just outside the piece repeats its edge pixels (corners included).
    for (int y = -1; y <= im.height; ++y) {
        // Rows -1 and height clamp to the first and last row, which is how the four corner pixels
        // get filled.
        int sy = std::clamp(y, 0, im.height - 1);
        at(p.x - 1, p.y + y) = im.pixels[size_t(sy) * size_t(im.width)];
        at(p.x + im.width, p.y + y) = im.pixels[size_t(sy) * size_t(im.width) + size_t(im.width - 1)];
    }
    for (int x = 0; x < im.width; ++x) {
        at(p.x + x, p.y - 1) = im.pixels[size_t(x)];
        at(p.x + x, p.y + im.height) = im.pixels[size_t(im.height - 1) * size_t(im.width) + size_t(x)];
    }
}
}  // namespace

// Fills one page per pass and carries whatever did not fit over to the next. New pages go after
// those already in the vector, and page indexes count from there. An oversized piece fails before
// any page is added.
bool packAtlas(std::vector<Piece>& pieces, int pageSize, std::vector<rt::Image>& pages, std::string& error) {
    std::vector<size_t> left;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const rt::Image* im = pieces[i].image;
        if (!im || im->isEmpty()) { pieces[i].page = -1; continue; }
        // This also keeps the loop below finite: each piece left fits an empty page by itself, so
        // every pass places at least one.
        if (im->width + 2 * Border > pageSize || im->height + 2 * Border > pageSize) {
            error = "a piece of " + std::to_string(im->width) + "x" + std::to_string(im->height) + " pixels is larger than an atlas page";
            return false;
        }
        left.push_back(i);
    }
    // With as many nodes as the page is wide, stb_rect_pack need not round widths up. Each page's
    // init resets them, so one buffer serves all.
    std::vector<stbrp_node> nodes(static_cast<size_t>(pageSize));
    while (!left.empty()) {
        stbrp_context ctx;
        stbrp_init_target(&ctx, pageSize, pageSize, nodes.data(), int(nodes.size()));
        std::vector<stbrp_rect> rects(left.size());
        for (size_t k = 0; k < left.size(); ++k) {
            const rt::Image* im = pieces[left[k]].image;
            // The packer sees the piece with its border: 10x6 asks for 14x10. The id leads back
            // from a rectangle to its entry in left.
            rects[k] = stbrp_rect{int(k), im->width + 2 * Border, im->height + 2 * Border, 0, 0, 0};
        }
        stbrp_pack_rects(&ctx, rects.data(), int(rects.size()));
        int used = int(pages.size()), usedW = 0, usedH = 0;
        std::vector<size_t> rest;
        for (const stbrp_rect& r : rects) {
            size_t i = left[size_t(r.id)];
            if (!r.was_packed) { rest.push_back(i); continue; }
            pieces[i].page = used;
            pieces[i].x = r.x + Border;
            pieces[i].y = r.y + Border;
            // The rectangle includes the border, so the far gutter stays on the page. A used width
            // of 13 gives a page 16 wide.
            usedW = std::max(usedW, r.x + r.w);
            usedH = std::max(usedH, r.y + r.h);
        }
        // A page is cut to what it holds, rounded up to a multiple of 4.
        rt::Image page((usedW + 3) / 4 * 4, (usedH + 3) / 4 * 4, 0);
        // Copying needs a second pass because the page's size is known only once all rectangles
        // are placed. It reads left, so it must come before left is replaced.
        for (const stbrp_rect& r : rects)
            if (r.was_packed) blit(page, pieces[left[size_t(r.id)]]);
        pages.push_back(std::move(page));
        std::sort(rest.begin(), rest.end());
        left = std::move(rest);
    }
    return true;
}

}  // namespace assetc

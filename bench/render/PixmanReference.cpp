/*
 * Flattens a display tree into a list of sprites once, so that composing a frame is only a run of
 * pixman calls over that list. Loading walks the tree and stores a source image, an optional mask
 * and a frame rectangle for each drawing; composing replays them in tree order, back to front.
 * Source images are cached per drawing and outlive a reload, while masks belong to single sprites.
 */
#include "PixmanReference.h"

#include <algorithm>
#include <cmath>

#include "runtime/AtlasPages.h"
#include "runtime/Drawing.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"

namespace bench {

PixmanReference::PixmanReference(int width, int height)
    : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height), 0xFFFFFFFFu) {
    // The image writes straight into m_pixels, so that vector must keep its size and outlive
    // m_frame.
    m_frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_pixels.data(), width * 4);
}

PixmanReference::~PixmanReference() {
    clear();
    for (auto& [d, image] : m_pieces) pixman_image_unref(image);
    pixman_image_unref(m_frame);
}

// Sprites only borrow their source from m_pieces, so just the masks are released here.
void PixmanReference::clear() {
    for (Sprite& s : m_sprites)
        if (s.mask) pixman_image_unref(s.mask);
    m_sprites.clear();
}

void PixmanReference::load(const rt::MovieClip& root, bool fillFirst) {
    clear();
    m_fill = fillFirst;
    // The root's own transform is left out, as the stage does.
    struct Walk {
        PixmanReference& self;
        void operator()(const rt::DisplayObject& o, const rt::Matrix& m, double alpha) {
            if (o.kind() == rt::DisplayKind::Shape) {
                if (const rt::Drawing* d = static_cast<const rt::Shape&>(o).drawing()) self.add(*d, m, alpha);
                return;
            }
            if (o.kind() != rt::DisplayKind::Clip) return;
            auto& mc = static_cast<const rt::MovieClip&>(o);
            for (int i = 0; i < mc.numChildren(); ++i) {
                const rt::DisplayObject* c = mc.getChildAt(i);
                // Opacity multiplies down the tree: a child at 0.6 inside a clip at 0.5 is drawn
                // at 0.3. Hidden or fully transparent children drop out with their whole subtree.
                if (c->visible() && c->alpha() > 0) (*this)(*c, m * c->localMatrix(), alpha * c->alpha());
            }
        }
    };
    Walk{*this}(root, rt::Matrix{}, 1.0);
}

void PixmanReference::add(const rt::Drawing& d, const rt::Matrix& m, double alpha) {
    if (!d.page || d.srcWidth <= 0 || d.srcHeight <= 0 || !rt::AtlasPages::use(*d.page)) return;
    pixman_image_t*& piece = m_pieces[&d];
    if (!piece) {
        const rt::Image& page = *d.page;
        // The piece alone, so that filtering never reads its neighbours on the page.
        auto* first = const_cast<uint32_t*>(&page.pixels[size_t(d.srcY) * size_t(page.width) + size_t(d.srcX)]);
        // The stride stays that of the whole page, so each row steps over the neighbouring art. No
        // pixels are copied.
        piece = pixman_image_create_bits(PIXMAN_a8r8g8b8, d.srcWidth, d.srcHeight, first, page.width * 4);
    }
    // Scales source pixels to the placed size: a piece 50 pixels wide placed 100 wide gets ks = 2.
    double ks = d.placement.width / d.srcWidth, kt = d.placement.height / d.srcHeight;
    rt::Matrix toFrame = m * rt::Matrix{ks, 0, 0, kt, d.placement.x, d.placement.y};
    Sprite s{};
    s.source = piece;
    s.mask = nullptr;
    if (alpha < 1.0) {
        pixman_color_t c{0, 0, 0, uint16_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 0xFFFF))};
        s.mask = pixman_image_create_solid_fill(&c);
    }
    rt::Rect r = toFrame.mapRect({0, 0, double(d.srcWidth), double(d.srcHeight)});
    // Rounds outwards so partly covered edge pixels are included: 10.3 to 30.3 becomes x = 10,
    // width = 21.
    s.x = int(std::floor(r.x));
    s.y = int(std::floor(r.y));
    s.width = int(std::ceil(r.right())) - s.x;
    s.height = int(std::ceil(r.bottom())) - s.y;
    s.transformed = !(toFrame.a == 1 && toFrame.d == 1 && toFrame.b == 0 && toFrame.c == 0 &&
                      toFrame.tx == std::floor(toFrame.tx) && toFrame.ty == std::floor(toFrame.ty));
    if (s.transformed) {
        // Pixman maps destination pixels back to source pixels, hence the inverse. Its rows hold x
        // as a, c, tx and y as b, d, ty.
        rt::Matrix inv = toFrame.inverted();
        pixman_transform_init_identity(&s.transform);
        s.transform.matrix[0][0] = pixman_double_to_fixed(inv.a);
        s.transform.matrix[0][1] = pixman_double_to_fixed(inv.c);
        s.transform.matrix[0][2] = pixman_double_to_fixed(inv.tx);
        s.transform.matrix[1][0] = pixman_double_to_fixed(inv.b);
        s.transform.matrix[1][1] = pixman_double_to_fixed(inv.d);
        s.transform.matrix[1][2] = pixman_double_to_fixed(inv.ty);
    } else {
        s.srcX = -int(toFrame.tx);
        s.srcY = -int(toFrame.ty);
    }
    m_sprites.push_back(s);
}

void PixmanReference::compose() {
    if (m_fill) {
        pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        pixman_rectangle16_t all{0, 0, uint16_t(m_width), uint16_t(m_height)};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, m_frame, &white, 1, &all);
    }
    for (const Sprite& s : m_sprites) {
        if (s.transformed) {
            pixman_image_set_transform(s.source, &s.transform);
            pixman_image_set_filter(s.source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            pixman_image_composite32(PIXMAN_OP_OVER, s.source, s.mask, m_frame, s.x, s.y, 0, 0, s.x, s.y, s.width, s.height);
            // The piece may be shared with a 1:1 sprite, which would otherwise be sampled through
            // this transform.
            pixman_image_set_transform(s.source, nullptr);
        } else {
            // With tx = 40, srcX is -40 and s.x is 40, so reading starts at the piece's column 0.
            pixman_image_composite32(PIXMAN_OP_OVER, s.source, s.mask, m_frame, s.srcX + s.x, s.srcY + s.y, 0, 0, s.x, s.y,
                                     s.width, s.height);
        }
    }
}

}  // namespace bench

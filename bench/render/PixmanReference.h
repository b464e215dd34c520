// The yardstick compositor: the same sprites drawn by pixman into a frame of the same size,
// premultiplied ARGB, bilinear where a sprite is scaled or turned, plain copies and blends at
// 1:1, opacity through a solid mask. Only drawings are drawn (the sprite scenes hold nothing
// else).
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include <pixman.h>

#include "values/Geometry.h"
#include "values/Image.h"

namespace rt {
class MovieClip;
struct Drawing;
}  // namespace rt

namespace bench {

class PixmanReference {
public:
    PixmanReference(int width, int height);
    ~PixmanReference();
    PixmanReference(const PixmanReference&) = delete;
    PixmanReference& operator=(const PixmanReference&) = delete;

    // Prepares the sprites of a tree (the pieces and their matrices), outside the timing.
    void load(const rt::MovieClip& root, bool fillFirst);
    void compose();                          // one whole frame
    const uint32_t* pixels() const { return m_pixels.data(); }

private:
    struct Sprite {
        pixman_image_t* source;
        pixman_image_t* mask;                // nullptr at full opacity
        pixman_transform_t transform;
        bool transformed;
        int srcX, srcY;                      // 1:1: where the frame's (0, 0) falls in the piece
        int x, y, width, height;             // the frame rectangle it can touch
    };
    void add(const rt::Drawing& d, const rt::Matrix& m, double alpha);
    void clear();

    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
    pixman_image_t* m_frame = nullptr;
    std::vector<Sprite> m_sprites;
    std::map<const rt::Drawing*, pixman_image_t*> m_pieces;
    bool m_fill = true;
};

}  // namespace bench

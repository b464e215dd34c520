// Packs pieces of art into atlas pages (stb_rect_pack). Every piece gets a one-pixel
// extrusion of its own edge and a one-pixel transparent gutter around that, so a filtered
// sample at the piece's edge never reads a neighbour: no bleeding, no seams.
#pragma once
#include <string>
#include <vector>

#include "values/Image.h"

namespace assetc {

struct Piece {
    const rt::Image* image = nullptr;  // empty images take no room and get page -1
    int page = -1, x = 0, y = 0;       // where its top-left pixel lies on its page
};

// Fills in each piece's page and position and returns the pages; false when a piece is
// larger than a page.
bool packAtlas(std::vector<Piece>& pieces, int pageSize, std::vector<rt::Image>& pages, std::string& error);

}  // namespace assetc

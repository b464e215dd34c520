// The order in which a web page fetches the atlas pages: for each symbol named, the pages
// of everything reachable from it through the library's children (symbols and drawings),
// and the glyph pages when it holds any text field; a page named for an earlier symbol is
// not named again. With `rest`, every page none of them reaches follows, in pack order.
#pragma once
#include <string>
#include <vector>

#include "runtime/LibraryFile.h"

namespace assetc {

// Page file names, or false with `error` naming a symbol the library does not have.
bool pageOrder(const rt::LibraryFile& pack, const std::vector<std::string>& symbols, bool rest,
               std::vector<std::string>& pages, std::string& error);

}  // namespace assetc

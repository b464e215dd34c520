// Loads the asset pack written by tools/assetc (library.pack and its atlas pages) into a
// Library: symbols, drawings on their pages, and the baked font. Knows the pack's layout;
// what the symbols mean is the runtime's business.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Library.h"

namespace rt {

class AssetPack {
public:
    // Reads FILE (library.pack) and the pages named in it from the same folder; a page file
    // that is empty is broken, never still to come. On failure returns false with a message
    // naming the file, and leaves the library untouched.
    static bool load(const std::string& file, Library& library, std::string* error);

    // The same from memory: the pack's bytes, and a reader for its page files by name (the
    // web front end streams them). A reader that answers with no bytes leaves the page to
    // come later, through AtlasPages::supply. `where` names the pack in messages.
    using PageReader = std::function<std::optional<std::vector<uint8_t>>(const std::string& pageFile)>;
    static bool loadFromMemory(const std::vector<uint8_t>& packBytes, const PageReader& readPage, Library& library,
                               std::string* error, const std::string& where = "library.pack");

    // The pack next to the program: DIR/assets/library.pack, DIR the folder of the program.
    static std::string defaultPath(const char* argv0);
};

}  // namespace rt

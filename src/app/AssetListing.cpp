// Listing of the library for --list-assets.
#include "app/AssetListing.h"

#include "runtime/Library.h"

// Flattens the library into two arrays, walking the symbol names and then the sound names it
// gives.
nlohmann::json listAssets(const rt::Library& library) {
    nlohmann::json symbols = nlohmann::json::array();
    for (const std::string& name : library.symbolNames()) {
        const rt::SymbolDef* def = library.symbol(name);
        nlohmann::json labels = nlohmann::json::object();
        for (auto& [label, frame] : def->labels) labels[label] = frame;
        symbols.push_back({{"name", name}, {"frames", def->totalFrames}, {"labels", labels}});
    }
    nlohmann::json sounds = nlohmann::json::array();
    // Lengths round to the nearest millisecond, so 1234.6 is listed as 1235; a sound without a
    // known length is listed as 0.
    for (const std::string& name : library.soundNames())
        sounds.push_back({{"name", name}, {"ms", int(library.soundLengthMs(name).value_or(0) + 0.5)}});
    return {{"symbols", symbols}, {"sounds", sounds}};
}

// The pack's contents as a LibraryFile (see FORMAT.md, "The asset pack") and the page files.
#include "PackWriter.h"

#include <filesystem>
#include <fstream>

#include "runtime/LibraryFile.h"

namespace assetc {

namespace fs = std::filesystem;

namespace {

rt::LibraryFile libraryFile(const PackContents& pack) {
    rt::LibraryFile f;
    f.atlasScale = pack.atlasScale;
    // These names must match the ones writePack gives the files, as both number the pages from 0.
    for (size_t i = 0; i < pack.pages.size(); ++i)
        f.pages.push_back({"library-" + std::to_string(i) + ".png", pack.pages[i].width, pack.pages[i].height});
    const double s = pack.atlasScale;
    // Art rasterised for a scale is named NAME@SCALE (FixedScales::key), after NAME itself.
    for (auto& [name, r] : pack.drawings) {
        // at() throws if a drawing has no piece, so both maps need the same keys.
        const Piece& p = pack.drawingPieces.at(name);
        // Pixels per stage unit. With atlasScale 2 and artScale 1.5, k is 3, so a picture 300
        // pixels wide is recorded as 100 units wide.
        const double k = s * r.artScale;
        f.drawings.push_back({name, p.page, p.x, p.y, r.image.width, r.image.height,
                              {r.originX, r.originY, r.image.width / k, r.image.height / k}});
    }
    for (size_t i = 0; i < pack.strikes.size(); ++i) {
        auto& [font, st] = pack.strikes[i];
        rt::LibraryFile::Strike out{font, st.size, st.ascent, st.descent, {}, {}};
        for (size_t g = 0; g < st.glyphs.size(); ++g) {
            const BakedGlyph& bg = st.glyphs[g];
            // glyphPieces runs parallel to the strikes and their glyphs and is indexed unchecked,
            // so its sizes must match theirs.
            const Piece& p = pack.glyphPieces[i][g];
            out.glyphs.push_back({bg.codePoint, p.page, p.x, p.y, bg.image.width, bg.image.height, bg.offsetX, bg.offsetY, bg.advance});
        }
        for (const std::vector<double>& k : st.kerning) out.kerning.push_back({uint32_t(k.at(0)), uint32_t(k.at(1)), k.at(2)});
        f.strikes.push_back(std::move(out));
    }
    f.symbols = pack.symbols;
    return f;
}

}  // namespace

// Returns false with a message when a file cannot be written, while a failing directory, rename or
// remove call throws. The pages are put in place before library.pack, which refers to them.
bool writePack(const std::string& outDir, const PackContents& pack, std::string& error) {
    fs::create_directories(outDir);
    for (size_t i = 0; i < pack.pages.size(); ++i) {
        std::string name = "library-" + std::to_string(i) + ".png";
        std::string tmp = (fs::path(outDir) / (name + ".part")).string();
        {
            std::ofstream f(tmp, std::ios::binary);
            if (i < pack.pageFiles.size()) f.write(reinterpret_cast<const char*>(pack.pageFiles[i].data()), std::streamsize(pack.pageFiles[i].size()));
            // A page with no encoded bytes counts as a failed write.
            if (!f || i >= pack.pageFiles.size() || pack.pageFiles[i].empty()) { error = "cannot write " + tmp; return false; }
        }
        fs::rename(tmp, fs::path(outDir) / name);
    }
    const std::vector<uint8_t> bytes = libraryFile(pack).encode();
    std::string tmp = (fs::path(outDir) / "library.pack.part").string();
    {
        std::ofstream f(tmp, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The block closes the stream before the rename, so the data has left its buffer by then.
        if (!f) { error = "cannot write " + tmp; return false; }
    }
    fs::rename(tmp, fs::path(outDir) / "library.pack");
    // Pages of an earlier, larger pack would be stale: remove them.
    for (size_t i = pack.pages.size();; ++i) {
        // Starts at the first number the new pack does not use and stops at the first gap: two
        // pages over an earlier four remove library-2.png and library-3.png.
        fs::path old = fs::path(outDir) / ("library-" + std::to_string(i) + ".png");
        if (!fs::exists(old)) break;
        fs::remove(old);
    }
    return true;
}

}  // namespace assetc

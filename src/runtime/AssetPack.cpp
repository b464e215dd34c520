// Reading library.pack (LibraryFile): pages first, then drawings and fonts on them, then
// symbols. A pack that does not read or names a page that does not decode fails as a whole.
#include "runtime/AssetPack.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/RegularFile.h"
#include "runtime/AtlasPages.h"
#include "runtime/Font.h"
#include "values/ImageCodec.h"
#include "runtime/LibraryFile.h"
#include "runtime/MessageText.h"

namespace rt {

namespace {

// 256 shifted left by 20 is 268,435,456 bytes. load passes it to every read, so it bounds the pack
// and each page separately, not their sum.
constexpr size_t MaxPackBytes = size_t(256) << 20;  // the game's pack and each page are a few MB

// Answers false whatever happens, so a check can store its message and leave in one return
// statement. A null error drops the message.
bool fail(std::string* error, const std::string& msg) {
    if (error) *error = msg;
    return false;
}

}  // namespace

// Builds pages, drawings and fonts in locals and touches the library after the last check, so a
// refused pack adds nothing to it. Pages already registered with AtlasPages die with the local
// vectors, and a later add drops their entries.
bool AssetPack::loadFromMemory(const std::vector<uint8_t>& packBytes, const PageReader& readPage, Library& library,
                               std::string* error, const std::string& where) {
    const uint8_t* data = packBytes.data();
    const size_t size = packBytes.size();
    if (!LibraryFile::isLibraryFile(data, size))
        return fail(error, where + ": not an asset pack (it does not start as a compiled library)");
    // A pack of another version says so instead of reading as damaged.
    if (const int version = LibraryFile::versionOf(data, size); version != LibraryFile::Version)
        return fail(error, where + ": asset pack format " + (version < 0 ? std::string("(none)") : std::to_string(version)) +
                               " is not known (this game reads format " + std::to_string(LibraryFile::Version) + ")");
    // pageAt and other steps in here report bad data by throwing; the catch at the end turns that
    // into a false return with a message.
    try {
        LibraryFile file = LibraryFile::decode(data, size);
        std::vector<std::shared_ptr<const Image>> pages;
        for (const LibraryFile::Page& p : file.pages) {
            // load's reader joins this name to the pack's folder, so a slash or a parent step
            // would lead out of it. The test looks for two dots anywhere, so "a..b.png" is refused
            // too.
            if (p.file.empty() || p.file.find('/') != std::string::npos || p.file.find("..") != std::string::npos)
                return fail(error, where + ": page name '" + MessageText::shown(p.file) + "' is not a plain file name");
            // The two empty answers differ: nullopt ends the load, while an empty vector registers
            // a page whose PNG comes later.
            std::optional<std::vector<uint8_t>> bytes = readPage(p.file);
            if (!bytes) return fail(error, where + ": atlas page " + MessageText::shown(p.file) + " cannot be read");
            int w = p.width, h = p.height;
            // Without bytes there is nothing to measure, so the pack itself must give a positive
            // size. With bytes, pngSize puts the picture's own size into w and h, and a size in
            // the pack must agree unless it is 0: a pack width of 0 accepts a PNG 64 wide, a pack
            // width of 32 does not.
            if (bytes->empty() ? w <= 0 || h <= 0
                               : !pngSize(bytes->data(), bytes->size(), w, h) || w > LibraryFile::MaxPixel ||
                                     h > LibraryFile::MaxPixel || (p.width && w != p.width) || (p.height && h != p.height))
                return fail(error, where + ": atlas page " + MessageText::shown(p.file) + " is not a readable PNG of the size the pack names");
            // Decoded when first drawn, premultiplied (see Drawing.h), freed again when idle.
            pages.push_back(AtlasPages::add(w, h, std::move(*bytes), p.file));
        }
        // A negative index means no page and gives null. An index past the end throws: with two
        // pages, 0 and 1 are valid and 2 fails the whole load.
        auto pageAt = [&](int i) -> std::shared_ptr<const Image> {
            if (i < 0) return nullptr;
            if (size_t(i) >= pages.size()) throw std::out_of_range("page " + std::to_string(i) + " does not exist");
            return pages[size_t(i)];
        };
        std::vector<Drawing> drawings;
        drawings.reserve(file.drawings.size());
        for (LibraryFile::DrawingEntry& d : file.drawings) {
            Drawing dr;
            dr.name = std::move(d.name);
            dr.page = pageAt(d.page);
            dr.srcX = d.srcX;
            dr.srcY = d.srcY;
            dr.srcWidth = d.srcWidth;
            dr.srcHeight = d.srcHeight;
            dr.placement = d.placement;
            // Demands one pixel of page around the rectangle on all four sides. With srcX 1 and
            // width 10 the page must be at least 12 wide, since 1 + 10 + 1 = 12.
            if (dr.page && (dr.srcX < 1 || dr.srcY < 1 || dr.srcX + dr.srcWidth + 1 > dr.page->width ||
                            dr.srcY + dr.srcHeight + 1 > dr.page->height))
                return fail(error, where + ": drawing " + MessageText::shown(dr.name) + " lies outside its atlas page");
            // Art rasterised again for a scale it is always shown at (NAME@SCALE) goes with
            // the drawing itself, which comes first.
            if (const size_t at = dr.name.rfind('@'); at != std::string::npos) {
                const std::string base = dr.name.substr(0, at), scale = dr.name.substr(at + 1);
                char* end = nullptr;
                dr.artScale = std::strtod(scale.c_str(), &end);
                // Searches the drawings read so far, which is why art for a scale must follow its
                // base drawing in the pack.
                auto own = std::find_if(drawings.begin(), drawings.end(), [&](const Drawing& d) { return d.name == base; });
                // A character left at end refuses text such as "2x". The range test is written as
                // a negation so that NaN, which fails both comparisons, is refused as well.
                if (scale.empty() || *end || !(dr.artScale >= 1e-3 && dr.artScale <= 1e3) || own == drawings.end())
                    return fail(error, where + ": drawing " + MessageText::shown(dr.name) + " is art for a scale of no drawing");
                dr.name = base;
                // The art hangs on its base drawing under the same name. The continue below keeps
                // it from being added as a second drawing that would clash with the base.
                own->prescaled.push_back(std::move(dr));
                continue;
            }
            drawings.push_back(std::move(dr));
        }
        std::map<std::string, std::shared_ptr<Font>> fonts;
        for (const LibraryFile::Strike& s : file.strikes) {
            // Strikes that name the same font gather in one Font. The map makes an empty pointer
            // at the first sight of a name, and the next line fills it.
            auto& font = fonts[s.font];
            if (!font) { font = std::make_shared<Font>(); font->name = s.font; }
            FontStrike st;
            st.size = s.size;
            st.ascent = s.ascent;
            st.descent = s.descent;
            st.pixelScale = file.atlasScale;
            for (const LibraryFile::GlyphEntry& g : s.glyphs) {
                Glyph gl;
                gl.srcX = g.srcX;
                gl.srcY = g.srcY;
                gl.width = g.width;
                gl.height = g.height;
                // A glyph without area, such as a space may be, gets no page. Its page index is
                // then not looked at and the bounds check is skipped, but its advance still
                // counts.
                gl.page = gl.width > 0 && gl.height > 0 ? pageAt(g.page) : nullptr;
                gl.offsetX = g.offsetX;
                gl.offsetY = g.offsetY;
                gl.advance = g.advance;
                if (gl.page && (gl.srcX < 1 || gl.srcY < 1 || gl.srcX + gl.width + 1 > gl.page->width || gl.srcY + gl.height + 1 > gl.page->height))
                    return fail(error, where + ": a glyph of font " + MessageText::shown(s.font) + " lies outside its atlas page");
                st.glyphs[g.codePoint] = gl;
            }
            // Packs the pair into one key, first code point in the high 32 bits, second in the
            // low. For 65 and 86 that is 65 * 4294967296 + 86 = 279172874326. Widening must come
            // before the shift, and lookups must build the key the same way.
            for (const LibraryFile::Kerning& k : s.kerning) st.kerning[uint64_t(k.first) << 32 | k.second] = k.adjust;
            font->strikes.push_back(std::move(st));
        }

        // Everything read: now the library changes.
        for (auto& d : drawings) library.addDrawing(std::move(d));
        for (auto& [name, font] : fonts) {
            // Puts strikes in rising size whatever their order in the pack: 24, 12, 18 become 12,
            // 18, 24. This happens before the library receives the font.
            std::sort(font->strikes.begin(), font->strikes.end(), [](const FontStrike& a, const FontStrike& b) { return a.size < b.size; });
            library.addFont(name, font);
        }
        for (auto& s : file.symbols) library.addSymbol(std::move(s));
    } catch (const std::exception& e) {
        return fail(error, where + ": the asset pack is damaged (" + MessageText::shown(e.what(), 120) + ")");
    }
    return true;
}

bool AssetPack::load(const std::string& file, Library& library, std::string* error) {
    const RegularFile::Result in = RegularFile::read(file, MaxPackBytes);
    if (in.status != RegularFile::Status::Read) return fail(error, file + ": the asset pack " + RegularFile::describe(in, MaxPackBytes));
    std::filesystem::path dir = std::filesystem::path(file).parent_path();
    // Holds the reader's exact reason, because a PageReader can answer only nullopt. The lambda
    // keeps references to this and to dir, so it must not outlive this call.
    std::string pageFault;
    auto reader = [&dir, &pageFault](const std::string& page) -> std::optional<std::vector<uint8_t>> {
        RegularFile::Result p = RegularFile::read((dir / page).string(), MaxPackBytes);
        if (p.status != RegularFile::Status::Read) {
            pageFault = "atlas page " + MessageText::shown(page) + " " + RegularFile::describe(p, MaxPackBytes);
            return std::nullopt;
        }
        // Only a streaming front end has pages still to come; on disk an empty page is a
        // broken one, and the art on it would be missing without a word.
        if (p.bytes.empty()) {
            pageFault = "atlas page " + MessageText::shown(page) + " is empty";
            return std::nullopt;
        }
        return std::vector<uint8_t>(p.bytes.begin(), p.bytes.end());
    };
    if (loadFromMemory(std::vector<uint8_t>(in.bytes.begin(), in.bytes.end()), reader, library, error, file)) return true;
    // Replaces the general "cannot be read" with the reason the reader noted, for example that the
    // page is empty. Faults found elsewhere keep the message loadFromMemory wrote.
    if (!pageFault.empty() && error) *error = file + ": " + pageFault;
    return false;
}

std::string AssetPack::defaultPath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Where the /proc link cannot be read, the path comes from argv0, made absolute against the
    // working directory. A null argv0 becomes ".".
    if (ec || exe.empty()) exe = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
    // A program at /opt/game/run gives /opt/game/assets/library.pack. Whether that file exists is
    // not checked here.
    return (exe.parent_path() / "assets" / "library.pack").string();
}

}  // namespace rt

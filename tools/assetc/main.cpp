// assetc: compiles the symbol library (assets/library/*.lib) and the SVG art (assets/art/)
// into the asset pack. Every problem is reported as FILE:LINE: symbol NAME: what, and the
// build fails; an earlier pack is left as it was.
//
//   assetc --library DIR --art DIR --out DIR [--scale 1|2] [--font FILE] [--cache DIR] [--jobs N]
//          [--first SYMBOL]   (the window shown first, "Preloader" by default)
//   assetc --page-order PACK [--rest] SYMBOL...
//          prints the atlas pages the symbols draw, one file name a line (see PageOrder.h)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "AtlasBuilder.h"
#include "FixedScales.h"
#include "FontBaker.h"
#include "LibraryParser.h"
#include "PackWriter.h"
#include "PageOrder.h"
#include "PageEncoder.h"
#include "Rasteriser.h"

namespace fs = std::filesystem;

namespace {

// Pages are small enough that a screen decodes little beyond what it shows, and that no
// file of the download grows large; a full-stage picture still fits on one.
constexpr int PageSize = 1024;
// Sizes baked for text that code sets at run time, besides every size the library names.
constexpr double StandardSizes[] = {12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 64};

int usage(const char* why) {
    std::fprintf(stderr, "assetc: %s\nusage: assetc --library DIR --art DIR --out DIR [--scale 1|2] [--font FILE] [--cache DIR] [--jobs N] [--first SYMBOL]\n"
                         "       assetc --page-order PACK [--rest] SYMBOL...\n", why);
    return 2;
}

// The web build's download order, read from a compiled pack.
int printPageOrder(int argc, char** argv) {
    if (argc < 3) return usage("--page-order needs the pack");
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assetc: cannot read %s\n", argv[2]);
        return 1;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int i = 3;
    const bool rest = i < argc && std::string(argv[i]) == "--rest";
    if (rest) ++i;
    std::vector<std::string> symbols(argv + i, argv + argc);
    std::vector<std::string> pages;
    std::string why;
    try {
        if (!assetc::pageOrder(rt::LibraryFile::decode(bytes.data(), bytes.size()), symbols, rest, pages, why)) {
            std::fprintf(stderr, "assetc: %s: %s\n", argv[2], why.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetc: %s: %s\n", argv[2], e.what());
        return 1;
    }
    for (const std::string& p : pages) std::printf("%s\n", p.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--page-order") return printPageOrder(argc, argv);
    std::string firstWindow = "Preloader";
    std::string libDir, artDir, outDir, cacheDir, fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    int scale = 1, jobs = 8;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
        std::string v = argv[++i];
        if (a == "--library") libDir = v;
        else if (a == "--art") artDir = v;
        else if (a == "--out") outDir = v;
        else if (a == "--cache") cacheDir = v;
        else if (a == "--font") fontFile = v;
        else if (a == "--first") firstWindow = v;
        else if (a == "--scale") scale = std::atoi(v.c_str());
        else if (a == "--jobs") jobs = std::max(1, std::atoi(v.c_str()));
        else return usage(("unknown flag " + a).c_str());
    }
    if (libDir.empty() || artDir.empty() || outDir.empty()) return usage("--library, --art and --out are needed");
    if (scale != 1 && scale != 2) return usage("--scale is 1 or 2");
    if (cacheDir.empty()) cacheDir = (fs::path(outDir) / ".raster-cache").string();

    // The library: every .lib file below the folder, in name order.
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(libDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".lib") files.push_back(e.path());
    if (ec) { std::fprintf(stderr, "assetc: cannot read %s: %s\n", libDir.c_str(), ec.message().c_str()); return 1; }
    std::sort(files.begin(), files.end());
    assetc::LibraryParser parser;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        parser.parse(fs::relative(f, libDir).string(), ss.str());
    }
    parser.validate(artDir);
    std::vector<std::string> errors = parser.errors();
    for (auto& [font, size] : parser.textSizes())
        if (font != "sans") errors.push_back("text fields name font '" + font + "'; the pack has only 'sans'");
    if (!errors.empty()) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "assetc: %zu problem(s) in the symbol library; the asset pack was not written\n", errors.size());
        return 1;
    }

    assetc::PackContents pack;
    pack.atlasScale = scale;
    pack.symbols = parser.symbols();
    // Art always shown at one scale other than 1 is rasterised again at that scale.
    const assetc::FixedScales fixed = assetc::findFixedScales(pack.symbols);
    std::map<std::string, assetc::DrawingUse> rasters = parser.drawings();
    for (auto& [name, scales] : fixed.art)
        for (double k : scales) {
            auto use = parser.drawings().find(name);
            if (use == parser.drawings().end()) continue;
            assetc::DrawingUse u = use->second;
            u.artScale = k;
            rasters[assetc::FixedScales::key(name, k)] = u;
        }
    assetc::Rasteriser raster(artDir, cacheDir, scale, parser.palettes());
    if (!raster.run(rasters, pack.drawings, errors, jobs)) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }

    std::ifstream ttfIn(fontFile, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(ttfIn)), std::istreambuf_iterator<char>());
    std::set<double> sizes(std::begin(StandardSizes), std::end(StandardSizes));
    for (auto& [font, size] : parser.textSizes()) sizes.insert(size);
    for (double size : sizes) {
        assetc::BakedStrike st;
        std::string why;
        if (!assetc::bakeStrike(ttf, size, scale, st, why)) {
            std::fprintf(stderr, "assetc: %s: %s\n", fontFile.c_str(), why.c_str());
            return 1;
        }
        pack.strikes.emplace_back("sans", std::move(st));
    }

    // Pages by use: drawings reached from the same set of top-level symbols (windows, clips
    // made by code) share pages, and nothing else does, so a screen decodes only pages of art
    // it can show and the runtime frees them when it goes. Art made for a scale goes with the
    // screens that show it at that scale. Sets with little art pool their drawings on pages
    // of their own, which keeps the number of files down. Glyphs have pages of their own.
    const std::map<std::string, std::set<std::string>>& usersOf = fixed.users;  // raster -> top-level symbols reaching it
    std::map<std::string, std::vector<std::string>> groups;  // users, one a line -> drawings
    std::map<std::string, size_t> groupArea;
    for (auto& [name, r] : pack.drawings) {
        std::string users;
        if (auto u = usersOf.find(name); u != usersOf.end())
            for (const std::string& n : u->second) users += n + "\n";
        groups[users].push_back(name);
        groupArea[users] += size_t(r.image.width) * size_t(r.image.height);
    }
    const size_t smallArea = size_t(PageSize) * PageSize / 16 * size_t(scale) * size_t(scale);
    // The first window's small sets pool apart, so that before its first frame nothing
    // but its own art is decoded.
    for (auto it = groups.begin(); it != groups.end();) {
        if (groupArea[it->first] >= smallArea || it->first[0] == ' ') { ++it; continue; }
        const bool first = ("\n" + it->first).find("\n" + firstWindow + "\n") != std::string::npos;
        auto& pool = groups[first ? " small, first window" : " small"];
        pool.insert(pool.end(), it->second.begin(), it->second.end());
        it = groups.erase(it);
    }
    std::string why;
    const int pageSize = PageSize * scale;
    for (auto& [group, names] : groups) {
        std::vector<assetc::Piece> pieces;
        for (const std::string& n : names) pieces.push_back({&pack.drawings[n].image});
        size_t firstPage = pack.pages.size();
        std::vector<rt::Image> pages;
        // Pools go on quarter pages: many small pictures of their own colours each, which a
        // palette holds better a few at a time, and a screen decodes only those it touches.
        const int size = group[0] == ' ' ? pageSize / 2 : pageSize;
        if (!assetc::packAtlas(pieces, size, pages, why) && !assetc::packAtlas(pieces, pageSize, pages, why)) {
            std::fprintf(stderr, "assetc: %s\n", why.c_str());
            return 1;
        }
        for (size_t i = 0; i < names.size(); ++i) {
            if (pieces[i].page >= 0) pieces[i].page += int(firstPage);
            pack.drawingPieces[names[i]] = pieces[i];
        }
        for (auto& pg : pages) pack.pages.push_back(std::move(pg));
    }
    {
        std::vector<assetc::Piece> pieces;
        for (auto& [font, st] : pack.strikes)
            for (auto& g : st.glyphs) pieces.push_back({&g.image});
        size_t firstPage = pack.pages.size();
        std::vector<rt::Image> pages;
        if (!assetc::packAtlas(pieces, pageSize, pages, why)) {
            std::fprintf(stderr, "assetc: %s\n", why.c_str());
            return 1;
        }
        size_t k = 0;
        for (auto& [font, st] : pack.strikes) {
            pack.glyphPieces.emplace_back();
            for (size_t g = 0; g < st.glyphs.size(); ++g, ++k) {
                if (pieces[k].page >= 0) pieces[k].page += int(firstPage);
                pack.glyphPieces.back().push_back(pieces[k]);
            }
        }
        for (auto& pg : pages) pack.pages.push_back(std::move(pg));
    }
    pack.pageFiles = assetc::encodePages(pack.pages, assetc::PageEncoding{}, (fs::path(cacheDir) / "pages").string(), jobs);
    if (!assetc::writePack(outDir, pack, why)) {
        std::fprintf(stderr, "assetc: %s\n", why.c_str());
        return 1;
    }
    std::printf("assetc: %zu symbols, %zu drawings, %zu atlas pages at %dx\n", pack.symbols.size(), pack.drawings.size(),
                pack.pages.size(), scale);
    return 0;
}

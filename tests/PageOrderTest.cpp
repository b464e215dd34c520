// The web build's download order over the game's own pack: the loading screen's pages come
// first and hold every piece of art it can draw, and the whole order names each page once.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "PageOrder.h"
#include "runtime/LibraryFile.h"

namespace {

rt::LibraryFile gamePack() {
    std::ifstream in(NEST_BINARY_DIR "/assets/library.pack", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return rt::LibraryFile::decode(bytes.data(), bytes.size());
}

TEST(PageOrder, TheLoadingScreenComesFirstWithAllItsArtAndEveryPageOnce) {
    const rt::LibraryFile pack = gamePack();
    std::vector<std::string> boot, all;
    std::string error;
    ASSERT_TRUE(assetc::pageOrder(pack, {"Preloader"}, false, boot, error)) << error;
    ASSERT_TRUE(assetc::pageOrder(pack, {"Preloader", "MainMenu"}, true, all, error)) << error;
    ASSERT_FALSE(boot.empty());
    EXPECT_TRUE(std::equal(boot.begin(), boot.end(), all.begin())) << "the loading screen's pages are not first";
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << "a page is named twice";
    EXPECT_EQ(all.size(), pack.pages.size());

    // Every drawing the loading screen reaches lies on one of its pages.
    std::map<std::string, const rt::SymbolDef*> symbols;
    for (const rt::SymbolDef& s : pack.symbols) symbols[s.name] = &s;
    std::map<std::string, int> pageOf;
    for (const auto& d : pack.drawings) pageOf[d.name] = d.page;
    const std::set<std::string> bootSet(boot.begin(), boot.end());
    std::set<std::string> seen;
    std::vector<std::string> todo{"Preloader"};
    size_t drawings = 0;
    while (!todo.empty()) {
        const std::string name = todo.back();
        todo.pop_back();
        if (!seen.insert(name).second || !symbols.count(name)) continue;
        for (const rt::ChildDef& c : symbols[name]->children) {
            if (c.kind == rt::ChildKind::Symbol) todo.push_back(c.ref);
            if (c.kind != rt::ChildKind::Drawing || pageOf[c.ref] < 0) continue;
            ++drawings;
            EXPECT_TRUE(bootSet.count(pack.pages[size_t(pageOf[c.ref])].file)) << c.ref << " is not on a boot page";
        }
    }
    EXPECT_GT(drawings, 0u);

    std::vector<std::string> none;
    EXPECT_FALSE(assetc::pageOrder(pack, {"NoSuchWindow"}, false, none, error));
    EXPECT_NE(error.find("NoSuchWindow"), std::string::npos);
}

// A drawing the library always shows at one scale is drawn from the raster made for it: a
// screen's pages are those of that raster, not of the drawing's own.
TEST(PageOrder, AScreenFetchesTheRastersOfTheScalesItShows) {
    rt::LibraryFile pack;
    pack.pages = {{"own.png", 8, 8}, {"half.png", 8, 8}, {"other.png", 8, 8}};
    pack.drawings = {{"d", 0, 1, 1, 4, 4, {0, 0, 4, 4}}, {"d@0.5", 1, 1, 1, 2, 2, {0, 0, 4, 4}}};
    auto child = [](rt::ChildKind kind, const std::string& ref, double scale) {
        rt::ChildDef c;
        c.kind = kind;
        c.ref = ref;
        c.keyframes = {{1, rt::Transform{0, 0, scale, scale, 0, 1}, false}};
        return c;
    };
    rt::SymbolDef home, mum, room;
    home.name = "Home";
    home.children = {child(rt::ChildKind::Symbol, "Mum", 0.5)};
    mum.name = "Mum";
    mum.children = {child(rt::ChildKind::Drawing, "d", 1)};
    room.name = "Room";
    room.children = {child(rt::ChildKind::Drawing, "d", 1)};
    pack.symbols = {home, mum, room};
    struct Case { const char* screen; std::vector<std::string> pages; };
    const Case cases[] = {{"Home", {"half.png"}}, {"Room", {"own.png"}}};
    for (const Case& c : cases) {
        std::vector<std::string> pages;
        std::string error;
        ASSERT_TRUE(assetc::pageOrder(pack, {c.screen}, false, pages, error)) << error;
        EXPECT_EQ(pages, c.pages) << c.screen;
    }
}

}  // namespace

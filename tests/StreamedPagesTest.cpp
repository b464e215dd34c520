// Atlas pages that arrive after the library (the web build streams them): until a page
// comes its art draws nothing and nothing complains; once it comes the frame is the one a
// library loaded whole draws. Bytes that are not the page, or a page nobody waits for, are
// refused. On disk nothing is still to come: an empty or broken page is said.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "FuzzTargets.h"
#include "TakeReports.h"
#include "TempFolder.h"
#include "runtime/AssetPack.h"
#include "runtime/AtlasPages.h"
#include "runtime/Compositor.h"
#include "runtime/LibraryFile.h"
#include "values/ImageCodec.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"

namespace {

const std::string AssetDir = std::string(NEST_BINARY_DIR) + "/assets/";

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

rt::Image drawTestCard(rt::Stage& stage) {
    auto* card = static_cast<rt::MovieClip*>(stage.root().addChild(stage.create("TestCard")));
    card->gotoAndStop(8);
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    comp.composeWhole(stage.root());
    return comp.frame();
}

}  // namespace

TEST(StreamedPages, ArtWaitsSilentlyForItsPageAndThenDrawsAsIfLoadedWhole) {
    std::string error;
    rt::Stage whole;
    ASSERT_TRUE(rt::AssetPack::load(AssetDir + "library.pack", whole.library(), &error)) << error;
    rt::Image expected = drawTestCard(whole);

    rt::Stage streamed;
    std::vector<std::string> asked;
    auto nothingYet = [&](const std::string& page) -> std::optional<std::vector<uint8_t>> {
        asked.push_back(page);
        return std::vector<uint8_t>{};
    };
    ASSERT_TRUE(rt::AssetPack::loadFromMemory(readFile(AssetDir + "library.pack"), nothingYet, streamed.library(), &error))
        << error;
    ASSERT_FALSE(asked.empty());
    rt::Image blank = rt::Compositor(rt::Stage::Width, rt::Stage::Height).frame();
    EXPECT_TRUE(drawTestCard(streamed).pixels == blank.pixels) << "art drawn from a page that has not come";

    EXPECT_FALSE(rt::AtlasPages::supply(asked.front(), {1, 2, 3})) << "bytes that are no PNG were taken";
    EXPECT_FALSE(rt::AtlasPages::supply("no-such-page.png", readFile(AssetDir + asked.front())));
    for (const std::string& page : asked) EXPECT_TRUE(rt::AtlasPages::supply(page, readFile(AssetDir + page))) << page;
    EXPECT_FALSE(rt::AtlasPages::supply(asked.front(), readFile(AssetDir + asked.front()))) << "a page came twice";

    streamed.root().removeChild(streamed.root().getChildAt(0));
    EXPECT_TRUE(drawTestCard(streamed).pixels == expected.pixels);
}

namespace {

// A pack of one page whose art covers the stage, written into DIR with the page's bytes.
void writeOnePagePack(const std::filesystem::path& dir, const std::vector<uint8_t>& page) {
    const std::vector<uint8_t> bytes = FuzzTargets::onePageLibrary(64, 72, 62, 70);
    std::ofstream(dir / "library.pack", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream(dir / "page.png", std::ios::binary).write(reinterpret_cast<const char*>(page.data()), std::streamsize(page.size()));
}

}  // namespace

TEST(PagesOnDisk, AnEmptyPageIsBrokenNotStillToCome) {
    TempFolder dir;
    writeOnePagePack(dir.path(), {});
    rt::Stage stage;
    std::string error;
    EXPECT_FALSE(rt::AssetPack::load((dir.path() / "library.pack").string(), stage.library(), &error));
    EXPECT_NE(error.find("atlas page page.png is empty"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(PagesOnDisk, APageThatCannotBeDecodedIsSaidOnceAndDrawsNothing) {
    TempFolder dir;
    rt::Image art(64, 72);
    uint32_t noise = 1;
    for (uint32_t& p : art.pixels) p = 0xFF000000u | ((noise = noise * 1103515245u + 12345u) >> 8);
    ASSERT_TRUE(rt::writePngFile((dir.path() / "whole.png").string(), art));
    std::vector<uint8_t> page = readFile((dir.path() / "whole.png").string());
    page.resize(page.size() / 2);  // its header is whole, its pixels are cut off
    writeOnePagePack(dir.path(), page);
    rt::Stage stage;
    std::string error;
    ASSERT_TRUE(rt::AssetPack::load((dir.path() / "library.pack").string(), stage.library(), &error)) << error;
    TakeReports said;
    stage.root().addChild(stage.create("Art"));
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    comp.composeWhole(stage.root());
    comp.composeWhole(stage.root());
    EXPECT_EQ(said.lines, std::vector<std::string>{"atlas page page.png cannot be decoded; its art is not drawn"});
    EXPECT_TRUE(comp.frame().pixels == rt::Compositor(rt::Stage::Width, rt::Stage::Height).frame().pixels);
}

// The web build hands the loading screen's pages over decoded by the browser, whose decoder
// keeps the colour of a fully transparent pixel: the page must hold exactly what decoding
// its PNG here gives, and refuse pixels of another size or for a page that has none waiting.
TEST(PagesDecodedElsewhere, APageComesResidentAsIfDecodedHere) {
    rt::Image art(64, 72);
    uint32_t noise = 7;
    for (uint32_t& p : art.pixels) p = (noise = noise * 1103515245u + 12345u) >> 1;  // every alpha
    std::vector<uint8_t> png;
    ASSERT_TRUE(rt::encodePng(art, png));
    rt::Image here;
    ASSERT_TRUE(rt::decodePng(png.data(), png.size(), here));
    rt::premultiplyImage(here);

    std::shared_ptr<const rt::Image> page = rt::AtlasPages::add(64, 72, png, "decoded-elsewhere.png");
    rt::Image browser = art;  // straight, transparent pixels keeping their colour
    EXPECT_FALSE(rt::AtlasPages::supplyDecoded("decoded-elsewhere.png", rt::Image(64, 71))) << "pixels of another size";
    EXPECT_FALSE(rt::AtlasPages::supplyDecoded("no-such-page.png", browser));
    EXPECT_TRUE(page->pixels.empty());
    ASSERT_TRUE(rt::AtlasPages::supplyDecoded("decoded-elsewhere.png", browser));
    EXPECT_TRUE(page->pixels == here.pixels);
    EXPECT_FALSE(rt::AtlasPages::supplyDecoded("decoded-elsewhere.png", browser)) << "a page decoded twice";

    // Freed when idle, it is decoded again from its PNG, to the same pixels.
    rt::AtlasPages::setIdleFrames(1);
    rt::AtlasPages::endFrame();
    rt::AtlasPages::endFrame();
    rt::AtlasPages::setIdleFrames(150);
    EXPECT_TRUE(page->pixels.empty());
    ASSERT_TRUE(rt::AtlasPages::use(*page));
    EXPECT_TRUE(page->pixels == here.pixels);
}

// Atlas pages that arrive after the library (the web build streams them): until a page
// comes its art draws nothing and nothing complains; once it comes the frame is the one a
// library loaded whole draws. Bytes that are not the page, or a page nobody waits for, are
// refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "runtime/AssetPack.h"
#include "runtime/AtlasPages.h"
#include "runtime/Compositor.h"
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
    std::vector<uint8_t> text = readFile(AssetDir + "library.pack");
    auto nothingYet = [&](const std::string& page) -> std::optional<std::vector<uint8_t>> {
        asked.push_back(page);
        return std::vector<uint8_t>{};
    };
    ASSERT_TRUE(rt::AssetPack::loadFromMemory(std::string(text.begin(), text.end()), nothingYet, streamed.library(), &error))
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

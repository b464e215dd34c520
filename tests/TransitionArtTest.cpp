// The transition clips and the test card from the real asset pack: the covers hide the
// whole stage exactly when the window manager swaps windows, and leave it whole again at
// their ends; the held clip's button exists only while it waits. Writes screenshots of the
// frames it checks into the build folder (shots/) for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/HeadlessDisplay.h"
#include "runtime/AssetPack.h"
#include "runtime/AtlasPages.h"
#include "runtime/Compositor.h"
#include "values/ImageCodec.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace {

const std::string PackFile = std::string(NEST_BINARY_DIR) + "/assets/library.pack";
const std::string ShotDir = std::string(NEST_BINARY_DIR) + "/shots";

struct PackStage {
    rt::Stage stage;
    rt::Shape* under = nullptr;
    PackStage() {
        std::string error;
        EXPECT_TRUE(rt::AssetPack::load(PackFile, stage.library(), &error)) << error;
        under = static_cast<rt::Shape*>(stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0xFFFF00FF)));
    }
    // The frame over two different grounds: equal frames mean the stage is hidden.
    std::pair<rt::Image, rt::Image> overTwoGrounds() {
        rt::Compositor a(rt::Stage::Width, rt::Stage::Height), b(rt::Stage::Width, rt::Stage::Height);
        under->setRect({0, 0, 800, 600}, 0xFFFF00FF);
        a.composeWhole(stage.root());
        under->setRect({0, 0, 800, 600}, 0xFF00FFFF);
        b.composeWhole(stage.root());
        return {a.frame(), b.frame()};
    }
};

bool allPixels(const rt::Image& im, uint32_t v) {
    for (uint32_t p : im.pixels)
        if (p != v) return false;
    return true;
}

}  // namespace

TEST(TransitionArt, CoversAtTheSwapAndUncoversAtTheEnd) {
    std::filesystem::create_directories(ShotDir);
    struct Case { const char* symbol; int frames; std::vector<int> covered, clear; int buttonFrame; };
    const Case cases[] = {
        {"Transisi", 31, {25}, {1, 31}, 0},
        {"Transisi3", 50, {25, 26, 33, 39, 40}, {1, 50}, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        PackStage ps;
        auto made = ps.stage.create(c.symbol);
        ASSERT_TRUE(made);
        ASSERT_EQ(made->totalFrames(), c.frames);
        rt::MovieClip* clip = static_cast<rt::MovieClip*>(ps.stage.root().addChild(std::move(made)));
        for (int f = 1; f <= c.frames; ++f) {
            clip->gotoAndStop(f);
            auto [a, b] = ps.overTwoGrounds();
            bool covered = a.pixels == b.pixels;
            if (std::find(c.covered.begin(), c.covered.end(), f) != c.covered.end()) {
                EXPECT_TRUE(covered) << "frame " << f;
            }
            if (std::find(c.clear.begin(), c.clear.end(), f) != c.clear.end()) {
                EXPECT_TRUE(allPixels(a, 0xFFFF00FF)) << "frame " << f;
            }
            bool button = clip->findByPath("bNextStageTiga") != nullptr;
            EXPECT_EQ(button, f == c.buttonFrame) << "frame " << f;
            if (f % 6 == 1 || f == 25 || f == 40 || f == c.frames)
                rt::writePngFile(ShotDir + "/" + c.symbol + "-" + std::to_string(f) + ".png", a);
        }
        // The button takes clicks while the clip waits on frame 25, on its drawn pixels.
        if (c.buttonFrame) {
            clip->gotoAndStop(c.buttonFrame);
            rt::DisplayObject* button = clip->findByPath("bNextStageTiga");
            ASSERT_TRUE(button);
            rt::Rect r = button->stageBounds();
            EXPECT_EQ(ps.stage.hitTarget({r.x + r.width / 2, r.y + r.height / 2}), button);
            EXPECT_NE(ps.stage.hitTarget({r.x + 1, r.y + 1}), button);  // the rounded corner is not the button
        }
    }
}

TEST(TransitionArt, TestCardAndMuteButtonDraw) {
    PackStage ps;
    auto card = ps.stage.create("TestCard");
    ASSERT_TRUE(card);
    rt::MovieClip* clip = static_cast<rt::MovieClip*>(ps.stage.root().addChild(std::move(card)));
    auto sound = ps.stage.create("SoundButton");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->totalFrames(), 2);
    sound->setPosition(720, 16);
    rt::MovieClip* mute = static_cast<rt::MovieClip*>(ps.stage.root().addChild(std::move(sound)));
    rt::HeadlessDisplay display;
    ps.stage.setPlatform({&display, nullptr, nullptr, nullptr});
    for (int f : {1, 8, 15, 22}) {
        clip->gotoAndStop(f);
        mute->gotoAndStop(f < 15 ? 1 : 2);
        ps.stage.runFrame();
        ASSERT_TRUE(display.writePng(ShotDir + "/TestCard-" + std::to_string(f) + ".png"));
        rt::Compositor whole(rt::Stage::Width, rt::Stage::Height);
        whole.composeWhole(ps.stage.root());
        EXPECT_TRUE(whole.frame().pixels == display.lastFrame().pixels) << "frame " << f;
    }
    // The two looks of the mute button differ.
    mute->gotoAndStop(1);
    rt::Image on = rt::Compositor::snapshot(*mute, 64, 64);
    mute->gotoAndStop(2);
    EXPECT_NE(on.pixels, rt::Compositor::snapshot(*mute, 64, 64).pixels);
}

// Pages are decoded when first drawn and freed once nothing in the tree has used them for
// a while; a page decoded again draws the same pixels.
TEST(TransitionArt, OnlyPagesInUseStayDecoded) {
    rt::Stage stage;
    std::string error;
    ASSERT_TRUE(rt::AssetPack::load(PackFile, stage.library(), &error)) << error;
    rt::AtlasPages::setIdleFrames(3);
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    for (int i = 0; i < 4; ++i) comp.compose(stage.root());  // pages of earlier tests go idle
    EXPECT_EQ(rt::AtlasPages::residentBytes(), 0u);
    auto* card = stage.root().addChild(stage.create("TestCard"));
    static_cast<rt::MovieClip*>(card)->gotoAndStop(8);
    comp.compose(stage.root());
    rt::Image first = comp.frame();
    size_t inUse = rt::AtlasPages::residentBytes();
    EXPECT_GT(inUse, 0u);
    card->setVisible(false);  // hidden, still in the tree: its pages stay
    for (int i = 0; i < 5; ++i) comp.compose(stage.root());
    EXPECT_EQ(rt::AtlasPages::residentBytes(), inUse);
    auto gone = stage.root().removeChild(card);  // out of the tree: freed after the idle frames
    for (int i = 0; i < 5; ++i) comp.compose(stage.root());
    EXPECT_EQ(rt::AtlasPages::residentBytes(), 0u);
    gone->setVisible(true);
    stage.root().addChild(std::move(gone));
    comp.composeWhole(stage.root());
    EXPECT_TRUE(comp.frame().pixels == first.pixels);
    rt::AtlasPages::setIdleFrames(150);
}

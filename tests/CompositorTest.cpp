// The compositor against images the tests draw themselves: timelines (spans, tweens,
// labels), opacity, rotation, filtering, incremental redraw, snapshots and pixel hits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>

#include "runtime/AtlasPages.h"
#include "runtime/Compositor.h"
#include "values/ImageCodec.h"
#include "runtime/MovieClip.h"
#include "runtime/PixelMath.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace {

constexpr uint32_t White = 0xFFFFFFFF, Red = 0xFFFF0000, Blue = 0xFF0000FF, Green = 0xFF00FF00;

// Pages are held premultiplied, as the pack loader leaves them.
uint32_t premultiplied(uint32_t straight) {
    rt::Image one(1, 1, straight);
    rt::premultiplyImage(one);
    return one.pixels[0];
}

// An atlas page with pieces placed as the asset compiler places them: a ring of extruded
// edge pixels around each piece.
struct FixtureAtlas {
    std::shared_ptr<rt::Image> page = std::make_shared<rt::Image>(64, 64, 0);
    int nextX = 1;

    // Adds a piece from rows of pixels; the drawing's origin is at (ox, oy) of the piece.
    rt::Drawing add(const std::string& name, const std::vector<std::vector<uint32_t>>& rows, double ox = 0, double oy = 0) {
        int h = int(rows.size()), w = int(rows[0].size());
        int x0 = nextX + 1, y0 = 2;
        nextX += w + 3;
        for (int y = -1; y <= h; ++y)
            for (int x = -1; x <= w; ++x)
                page->setPixel(x0 + x, y0 + y, premultiplied(rows[size_t(std::clamp(y, 0, h - 1))][size_t(std::clamp(x, 0, w - 1))]));
        rt::Drawing d;
        d.name = name;
        d.page = page;
        d.srcX = x0;
        d.srcY = y0;
        d.srcWidth = w;
        d.srcHeight = h;
        d.placement = {-ox, -oy, double(w), double(h)};
        return d;
    }
};

std::vector<std::vector<uint32_t>> solid(int w, int h, uint32_t c) { return std::vector<std::vector<uint32_t>>(size_t(h), std::vector<uint32_t>(size_t(w), c)); }

rt::Image whiteFrame() { return rt::Image(rt::Stage::Width, rt::Stage::Height, White); }

void paint(rt::Image& im, int x, int y, int w, int h, uint32_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) im.setPixel(i, j, c);
}

// First differing pixel, for a readable failure.
::testing::AssertionResult samePixels(const rt::Image& got, const rt::Image& want, int tolerance = 0) {
    if (got.width != want.width || got.height != want.height) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            uint32_t a = got.pixel(x, y), b = want.pixel(x, y);
            for (int s = 0; s < 32; s += 8)
                if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << a << ", expected " << b;
        }
    return ::testing::AssertionSuccess();
}

rt::ChildDef drawingChild(const std::string& ref, int first, int last, std::vector<rt::Keyframe> keys, const std::string& name = "") {
    rt::ChildDef c;
    c.kind = rt::ChildKind::Drawing;
    c.ref = ref;
    c.instanceName = name;
    c.firstFrame = first;
    c.lastFrame = last;
    c.keyframes = std::move(keys);
    return c;
}

rt::Transform at(double x, double y) { rt::Transform t; t.x = x; t.y = y; return t; }

}  // namespace

// Spans, jumps and tweens of a timeline, frame by frame, against hand-painted frames.
TEST(Compositor, TimelineDrawsSpansKeyframesAndTweens) {
    rt::Stage stage;
    FixtureAtlas atlas;
    stage.library().addDrawing(atlas.add("red", solid(4, 4, Red)));
    stage.library().addDrawing(atlas.add("blue", solid(2, 2, Blue)));
    rt::SymbolDef s;
    s.name = "Card";
    s.totalFrames = 5;
    s.labels["late"] = 4;
    // Red tweens from x=10 to x=30 over frames 1-3 (10, 20, 30), then jumps to 50 on frame 5.
    s.children.push_back(drawingChild("red", 1, 5, {{1, at(10, 10), true}, {3, at(30, 10), false}, {5, at(50, 10), false}}));
    // Blue lives on frames 4 and 5 only, above red.
    s.children.push_back(drawingChild("blue", 4, 5, {{4, at(12, 11), false}}, "oBlue"));
    stage.library().addSymbol(s);
    auto clip = stage.create("Card");
    clip->stop();
    clip->setPosition(100, 200);
    rt::MovieClip* card = static_cast<rt::MovieClip*>(stage.root().addChild(std::move(clip)));

    struct Case { int frame; int redX; bool blue; };
    const Case cases[] = {{1, 10, false}, {2, 20, false}, {3, 30, false}, {4, 30, true}, {5, 50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        card->gotoAndStop(c.frame);
        rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
        comp.composeWhole(stage.root());
        rt::Image want = whiteFrame();
        paint(want, 100 + c.redX, 210, 4, 4, Red);
        if (c.blue) paint(want, 112, 211, 2, 2, Blue);
        EXPECT_TRUE(samePixels(comp.frame(), want));
        EXPECT_EQ(card->findByPath("oBlue") != nullptr, c.blue);
    }
    card->gotoAndStop("late");
    EXPECT_EQ(card->currentFrame(), 4);
}

// Opacity, rotation and solid rectangles: each case against the expected pixels.
TEST(Compositor, OpacityRotationAndSolidRectangles) {
    rt::Stage stage;
    FixtureAtlas atlas;
    // An L of three pixels in a 2x2 piece: red top-left, green top-right, blue bottom-left.
    rt::Drawing ell = atlas.add("ell", {{Red, Green}, {Blue, 0}});
    struct Case {
        const char* what;
        rt::Transform t;
        std::vector<std::tuple<int, int, uint32_t>> pixels;  // expected, all else white
    };
    rt::Transform half = at(10, 10);
    half.alpha = 0.5;
    rt::Transform turned = at(12, 10);
    turned.rotation = 90;  // clockwise: (x, y) -> (-y, x)
    rt::Transform doubled = at(10, 10);
    doubled.scaleX = doubled.scaleY = 1;  // 1:1 at whole pixels stays exact
    const Case cases[] = {
        {"plain", at(10, 10), {{10, 10, Red}, {11, 10, Green}, {10, 11, Blue}}},
        {"half opacity", half, {{10, 10, 0xFFFF8080}, {11, 10, 0xFF80FF80}, {10, 11, 0xFF8080FF}}},
        {"quarter turn", turned, {{11, 10, Red}, {11, 11, Green}, {10, 10, Blue}}},
        {"off whole pixels snaps", at(10.4, 9.6), {{10, 10, Red}, {11, 10, Green}, {10, 11, Blue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage.root().addChild(std::make_unique<rt::Shape>(&ell))->setTransform(c.t);
        rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
        comp.composeWhole(stage.root());
        rt::Image want = whiteFrame();
        for (auto [x, y, v] : c.pixels) want.setPixel(x, y, v);
        EXPECT_TRUE(samePixels(comp.frame(), want, 1));
        stage.root().getChildAt(0)->removeFromParent();
    }
    // A solid rectangle with opacity, and one turned a quarter about its corner.
    auto* r = stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 3, 2}, 0xFF000000));
    r->setPosition(5, 5);
    r->setAlpha(0.25);
    auto* q = stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 3, 2}, Green));
    q->setPosition(30, 30);
    q->setRotation(90);
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    comp.composeWhole(stage.root());
    rt::Image want = whiteFrame();
    paint(want, 5, 5, 3, 2, 0xFFBFBFBF);
    paint(want, 28, 30, 2, 3, Green);
    EXPECT_TRUE(samePixels(comp.frame(), want, 1));
}

// Scaling filters bilinearly: compare with a reference filter computed in double precision.
TEST(Compositor, ScaledArtIsFilteredBilinearly) {
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing checker = atlas.add("checker", {{0xFF000000, White, 0xFF000000}, {White, 0xFF000000, White}, {0xFF000000, White, 0xFF000000}});
    auto* s = stage.root().addChild(std::make_unique<rt::Shape>(&checker));
    s->setPosition(20, 20);
    s->setScale(3.5);
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    comp.composeWhole(stage.root());
    auto texel = [&](int x, int y) { return double(checker.page->pixel(checker.srcX + std::clamp(x, -1, 3), checker.srcY + std::clamp(y, -1, 3)) & 0xFF); };
    // The piece covers 20 to 30.5; pixel 30's centre lies on its edge, outside.
    EXPECT_EQ(comp.frame().pixel(30, 25), White);
    for (int y = 20; y < 30; ++y)
        for (int x = 20; x < 30; ++x) {
            double u = (x + 0.5 - 20) / 3.5 - 0.5, v = (y + 0.5 - 20) / 3.5 - 0.5;
            int iu = int(std::floor(u)), iv = int(std::floor(v));
            double fu = u - iu, fv = v - iv;
            double want = texel(iu, iv) * (1 - fu) * (1 - fv) + texel(iu + 1, iv) * fu * (1 - fv) + texel(iu, iv + 1) * (1 - fu) * fv +
                          texel(iu + 1, iv + 1) * fu * fv;
            EXPECT_NEAR(double(comp.frame().pixel(x, y) & 0xFF), want, 2.0) << "at " << x << ", " << y;
        }
}

// Whatever moves, appears, vanishes, changes order or opacity, the frame drawn incrementally
// equals the same frame drawn whole, and only the dirty rectangles changed.
TEST(Compositor, IncrementalFrameEqualsWholeFrame) {
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing soft = atlas.add("soft", {{0x40FF0000, 0x80FF0000, 0x40FF0000}, {0x80FF0000, Red, 0x80FF0000}, {0x40FF0000, 0x80FF0000, 0x40FF0000}});
    rt::Drawing tile = atlas.add("tile", solid(6, 5, 0xFF336699));
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(-10, 790), unit(0, 1);
    stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0xFFEEDDCC));
    auto* group = static_cast<rt::MovieClip*>(stage.root().addChild(std::make_unique<rt::MovieClip>()));
    for (int i = 0; i < 40; ++i) {
        auto* o = group->addChild(std::make_unique<rt::Shape>(i % 2 ? &soft : &tile));
        o->setPosition(pos(rng), pos(rng) * 0.75);
        o->setScale(1 + 3 * unit(rng));
    }
    rt::Compositor inc(rt::Stage::Width, rt::Stage::Height);
    inc.compose(stage.root());
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        rt::Image before = inc.frame();
        int n = group->numChildren();
        rt::DisplayObject* o = group->getChildAt(int(unit(rng) * n) % n);
        switch (step % 6) {
        case 0: o->setPosition(o->x() + 3.3, o->y() - 1.7); break;
        case 1: o->setRotation(o->rotation() + 17); break;
        case 2: o->setVisible(!o->visible()); break;
        case 3: group->setChildIndex(o, int(unit(rng) * n)); break;
        case 4: o->setAlpha(unit(rng)); break;
        case 5:
            if (step % 12 == 5) o->removeFromParent();
            else group->addChild(std::make_unique<rt::Shape>(&soft))->setPosition(pos(rng), pos(rng) * 0.75);
            break;
        }
        if (step % 10 == 9) group->setX(group->x() + 1);  // everything moves at once
        stage.runFrame();  // disposes removed objects
        inc.compose(stage.root());
        rt::Compositor whole(rt::Stage::Width, rt::Stage::Height);
        whole.composeWhole(stage.root());
        ASSERT_TRUE(samePixels(inc.frame(), whole.frame()));
        // Outside the dirty rectangles nothing changed.
        rt::Image masked = inc.frame();
        for (const rt::Rect& r : inc.dirty())
            for (int y = int(r.y); y < int(r.bottom()); ++y)
                for (int x = int(r.x); x < int(r.right()); ++x) masked.setPixel(x, y, before.pixel(x, y));
        ASSERT_TRUE(samePixels(masked, before));
    }
    // Nothing changed: nothing is dirty.
    inc.compose(stage.root());
    EXPECT_TRUE(inc.dirty().empty());
}

// Art shown 1:1 keeps every pixel of its rows, each put down by "over": soft edges, opaque
// insides and holes in one row, rows of one opaque or one soft run, cut by the frame's edges
// and by a dirty rectangle.
TEST(Compositor, OneToOneArtPutsDownEveryPixelOfItsRows) {
    rt::Stage stage;
    FixtureAtlas atlas;
    const uint32_t SoftRed = 0x80FF0000, FaintRed = 0x40FF0000, SoftBlue = 0x800000FF;
    std::vector<std::vector<uint32_t>> rows = {
        {FaintRed, SoftRed, Red, Red, Red, Red, Red, Red, Red, Red, Red, 0, 0, Blue, Blue, Blue, Blue, SoftBlue, FaintRed, 0},
        std::vector<uint32_t>(20, Red),
        std::vector<uint32_t>(20, SoftRed),
        {0, 0, SoftRed, Red, Red, Red, Red, Red, Red, Red, Red, Red, Red, Red, Red, Red, Red, Red, SoftBlue, 0},
    };
    rt::Drawing d = atlas.add("sprite", rows);
    stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0xFF336699));
    const int places[][2] = {{-7, 10}, {100, 20}, {789, 30}, {300, 598}};
    for (auto [x, y] : places) stage.root().addChild(std::make_unique<rt::Shape>(&d))->setPosition(x, y);
    auto* mover = stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 3, 3}, Green));
    mover->setPosition(108, 20);
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    comp.composeWhole(stage.root());
    rt::Image want(rt::Stage::Width, rt::Stage::Height, 0xFF336699);
    for (auto [x0, y0] : places)
        for (int y = 0; y < int(rows.size()); ++y)
            for (int x = 0; x < 20; ++x)
                if (x0 + x >= 0 && x0 + x < want.width && y0 + y < want.height)
                    want.setPixel(x0 + x, y0 + y, rt::px::over(want.pixel(x0 + x, y0 + y), d.page->pixel(d.srcX + x, d.srcY + y)));
    paint(want, 108, 20, 3, 3, Green);
    EXPECT_TRUE(samePixels(comp.frame(), want));
    // The small square moves off: only its place is drawn again, through the middle of rows.
    mover->setPosition(600, 300);
    comp.compose(stage.root());
    paint(want, 600, 300, 3, 3, Green);
    for (int y = 20; y < 23; ++y)
        for (int x = 108; x < 111; ++x) want.setPixel(x, y, rt::px::over(0xFF336699, d.page->pixel(d.srcX + x - 100, d.srcY + y - 20)));
    EXPECT_TRUE(samePixels(comp.frame(), want));
}

// Wide art shown 1:1 is put down in copies of its long opaque runs and blends of the rest:
// each pixel is still what "over" gives, whatever the mix of a row (lone soft runs beside
// copies and at the piece's edges, soft runs across short opaque ones, clear gaps long and
// short, opaque runs framed by soft edges of one to eight pixels or by more), overlapping,
// cut by the frame's edges and by dirty rectangles through its rows.
TEST(Compositor, WideArtIsPutDownAsOverWould) {
    rt::Stage stage;
    FixtureAtlas atlas;
    atlas.page = std::make_shared<rt::Image>(128, 32, 0);
    const std::map<char, uint32_t> ink = {{'R', Red},        {'B', Blue},       {'s', 0x80FF0000},
                                          {'f', 0x40FF0000}, {'b', 0x800000FF}, {'.', 0}};
    auto rep = [](const char* s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const std::vector<std::string> pattern = {
        "s" + rep("R", 40) + "f" + rep(".", 20) + "sb" + rep("B", 7) + "f",
        rep("R", 72),
        rep(".", 3) + "s" + rep(".", 30) + rep("R", 37) + "f",
        "f" + rep(".", 70) + "f",
        rep("sRsRsRsR", 9),
        rep("R", 32) + "s" + rep("R", 32) + rep("f", 7),
        rep("s", 72),
        rep(".", 10) + rep("R", 5) + "..." + "sss" + rep(".", 51),
        "b" + rep("R", 31) + "b" + rep("R", 39),
        rep(".", 72),
        "fs" + rep("R", 20) + "sf" + rep(".", 48),
        ".fsfsf" + rep("R", 9) + "sssssss" + rep(".", 50),
        rep(".", 30) + "s" + rep("R", 2) + "s" + ".." + "f" + rep("R", 34) + "f",
        "ss.s" + rep("R", 14) + ".f" + rep(".", 52),
        rep("f", 9) + rep("R", 20) + "s" + rep(".", 42),
        rep("R", 12) + "..b" + rep(".", 57),
        rep(".", 60) + "sR" + "ss" + rep("R", 7) + "f",
    };
    std::vector<std::vector<uint32_t>> rows;
    for (const std::string& p : pattern) {
        ASSERT_EQ(p.size(), 72u);
        rows.emplace_back();
        for (char c : p) rows.back().push_back(ink.at(c));
    }
    rt::Drawing d = atlas.add("wide", rows);
    constexpr uint32_t Back = 0xFF336699;
    stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, Back));
    const int places[][2] = {{-7, 10}, {100, 20}, {110, 24}, {760, 30}, {300, 595}};
    for (auto [x, y] : places) stage.root().addChild(std::make_unique<rt::Shape>(&d))->setPosition(x, y);
    auto* mover = stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 5, 3}, Green));
    auto want = [&] {
        rt::Image im(rt::Stage::Width, rt::Stage::Height, Back);
        for (auto [x0, y0] : places)
            for (int y = 0; y < int(rows.size()); ++y)
                for (int x = 0; x < 72; ++x)
                    if (x0 + x >= 0 && x0 + x < im.width && y0 + y < im.height)
                        im.setPixel(x0 + x, y0 + y, rt::px::over(im.pixel(x0 + x, y0 + y), d.page->pixel(d.srcX + x, d.srcY + y)));
        paint(im, int(mover->x()), int(mover->y()), 5, 3, Green);
        return im;
    };
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    mover->setPosition(130, 22);
    comp.composeWhole(stage.root());
    EXPECT_TRUE(samePixels(comp.frame(), want()));
    // The small square moves: only its places are drawn again, through the middle of rows.
    for (auto [x, y] : {std::pair{600, 300}, {795, 33}, {141, 25}, {2, 12}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        mover->setPosition(x, y);
        comp.compose(stage.root());
        EXPECT_TRUE(samePixels(comp.frame(), want()));
    }
}

// The snapshot draws a clip's drawing in its own coordinates, straight colours, cut at the
// origin; the object's own transform and opacity are left out, its children's kept.
TEST(Compositor, SnapshotDrawsOwnCoordinatesCutAtOrigin) {
    rt::Stage stage;
    FixtureAtlas atlas;
    // A 4x4 piece whose drawing starts 1 left of and 1 above the origin.
    rt::Drawing d = atlas.add("btn", {{Red, Red, Red, Red}, {Red, 0x80008000, Green, Green}, {Blue, Blue, 0, Blue}, {Blue, Blue, Blue, 0}}, 1, 1);
    auto button = std::make_unique<rt::MovieClip>();
    button->addChild(std::make_unique<rt::Shape>(&d));
    auto* half = button->addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 1, 1}, Blue));
    half->setPosition(2, 2);
    half->setAlpha(0.5);
    button->setPosition(300, 300);
    button->setScale(3);
    button->setAlpha(0.2);
    rt::Image shot = rt::Compositor::snapshot(*button, 3, 3);
    const uint32_t want[3][3] = {{0x80008000, Green, Green}, {Blue, 0, Blue}, {Blue, Blue, 0x800000FF}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            uint32_t got = shot.pixel(x, y), w = want[y][x];
            EXPECT_NEAR(double(got >> 24), double(w >> 24), 1) << x << "," << y;
            if (w >> 24) EXPECT_NEAR(double(got & 0xFFFFFF), double(w & 0xFFFFFF), 0x010101 * 1.01) << std::hex << got << " at " << x << "," << y;
            else EXPECT_EQ(got, 0u) << x << "," << y;
        }
    EXPECT_TRUE(rt::Compositor::snapshot(*button, 0, 5).isEmpty());
}

// A click hits exactly the pixels the compositor draws for a shape, however it is placed.
TEST(Compositor, PixelHitsAgreeWithDrawnPixels) {
    struct Case { const char* what; double x, y, scale, rotation; };
    const Case cases[] = {{"1:1", 40, 40, 1, 0}, {"off whole pixels", 40.5, 40.25, 1, 0}, {"scaled", 40, 40, 2.6, 0},
                          {"turned", 60, 40, 1.7, 33}, {"shrunk", 40, 40, 0.6, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Stage stage;
        FixtureAtlas atlas;
        rt::Drawing ring = atlas.add("ring", {{0, 0x30000000, 0xFF000000, 0}, {0xFF000000, 0, 0, 0x80000000}, {0x10000000, 0, 0, 0xFF000000}, {0, 0xFF000000, 0xFF000000, 0}}, 1, 1);
        auto clip = std::make_unique<rt::MovieClip>();
        clip->addChild(std::make_unique<rt::Shape>(&ring));
        clip->setPosition(c.x, c.y);
        clip->setScale(c.scale);
        clip->setRotation(c.rotation);
        rt::MovieClip* target = static_cast<rt::MovieClip*>(stage.root().addChild(std::move(clip)));
        for (int scale : {1, 2}) {
            rt::Compositor& comp = stage.compositor();
            comp.setPixelScale(scale);
            comp.composeWhole(stage.root());
            int drawn = 0;
            for (int y = 20 * scale; y < 70 * scale; ++y)
                for (int x = 20 * scale; x < 90 * scale; ++x) {
                    bool painted = comp.frame().pixel(x, y) != White;
                    bool hit = stage.hitTarget({(x + 0.5) / scale, (y + 0.5) / scale}) == target;
                    drawn += painted;
                    ASSERT_EQ(painted, hit) << "at " << x << ", " << y << " of the " << scale << "x frame";
                }
            EXPECT_GT(drawn, 2);
        }
    }
}

// The room for kept rasters is the same number of pixels at either pixel scale: two still,
// scaled pieces that both fit at 1x both keep a raster there, while at 2x (each then about
// three quarters of a 2x frame) only one does. Every frame equals a fresh whole one.
TEST(Compositor, RasterRoomDoesNotGrowWithThePixelScale) {
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing tile = atlas.add("tile", solid(6, 5, 0xC0336699));
    for (double x : {10.3, 60.7}) {
        auto* piece = stage.root().addChild(std::make_unique<rt::Shape>(&tile));
        piece->setPosition(x, 20.6);
        piece->setScale(110);
    }
    for (int scale : {1, 2}) {
        SCOPED_TRACE(std::to_string(scale) + "x");
        rt::Compositor inc(rt::Stage::Width, rt::Stage::Height);
        inc.setPixelScale(scale);
        rt::Compositor fresh(rt::Stage::Width, rt::Stage::Height);
        fresh.setPixelScale(scale);
        fresh.setKeepsRasters(false);
        fresh.composeWhole(stage.root());
        for (int step = 0; step < 6; ++step) {
            inc.compose(stage.root());
            ASSERT_TRUE(samePixels(inc.frame(), fresh.frame()));
            inc.composeWhole(stage.root());
            ASSERT_TRUE(samePixels(inc.frame(), fresh.frame()));
        }
        EXPECT_EQ(inc.keptRasters(), scale == 1 ? 2 : 1);
    }
}

// A 2x atlas composed at pixel scale 2 is copied texel for texel, on the doubled grid; at
// pixel scale 1 the same art is shown at half its pixels. Incremental still equals whole.
TEST(Compositor, DoubleAtlasAtPixelScaleTwoIsExact) {
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing d = atlas.add("fine", {{Red, Green, Blue, Red}, {Green, 0x80000000, Red, Blue}});
    d.placement = {-1, -1, 2, 1};  // 4 x 2 page pixels for 2 x 1 stage units
    auto* s = stage.root().addChild(std::make_unique<rt::Shape>(&d));
    s->setPosition(10.5, 20);
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    comp.setPixelScale(2);
    comp.compose(stage.root());
    ASSERT_EQ(comp.frame().width, 1600);
    rt::Image want(1600, 1200, White);
    const uint32_t shown[2][4] = {{Red, Green, Blue, Red}, {Green, 0xFF7F7F7F, Red, Blue}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) want.setPixel(19 + x, 38 + y, shown[y][x]);
    EXPECT_TRUE(samePixels(comp.frame(), want, 1));
    s->setPosition(30, 40);
    comp.compose(stage.root());
    rt::Compositor whole(rt::Stage::Width, rt::Stage::Height);
    whole.setPixelScale(2);
    whole.composeWhole(stage.root());
    EXPECT_TRUE(samePixels(comp.frame(), whole.frame()));
    // At scale 1 each stage pixel is the box average of 2 x 2 page pixels.
    s->setPosition(10, 20);
    rt::Compositor one(rt::Stage::Width, rt::Stage::Height);
    one.composeWhole(stage.root());
    uint32_t p = one.frame().pixel(9, 19);  // red, green, green and half black over white
    EXPECT_NEAR(double((p >> 16) & 0xFF), (255 + 0 + 0 + 127.5) / 4, 2);
    EXPECT_NEAR(double((p >> 8) & 0xFF), (0 + 255 + 255 + 127.5) / 4, 2);
}

// A frame composed after any change of the tree shows the change, whichever way it came:
// an unchanged tree is not composed again, so every way must count as a change.
TEST(Compositor, EveryKindOfChangeReachesTheNextFrame) {
    rt::Stage stage;
    FixtureAtlas atlas;
    stage.library().addDrawing(atlas.add("red", solid(4, 4, Red)));
    stage.library().addDrawing(atlas.add("blue", solid(4, 4, Blue)));
    rt::SymbolDef s;
    s.name = "Mover";
    s.totalFrames = 3;
    s.children.push_back(drawingChild("red", 1, 3, {{1, at(10, 10), false}, {2, at(20, 10), false}, {3, at(20, 10), false}}));
    stage.library().addSymbol(s);
    auto made = stage.create("Mover");
    made->stop();
    auto* mover = static_cast<rt::MovieClip*>(stage.root().addChild(std::move(made)));
    auto* shape = static_cast<rt::Shape*>(stage.root().addChild(std::make_unique<rt::Shape>(stage.library().drawing("red"))));
    shape->setPosition(100, 100);
    auto* box = static_cast<rt::Shape*>(stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 5, 5}, Green)));
    box->setPosition(102, 102);  // over a corner of the shape
    auto* parent = static_cast<rt::MovieClip*>(stage.root().addChild(std::make_unique<rt::MovieClip>()));
    auto* child = parent->addChild(std::make_unique<rt::Shape>(stage.library().drawing("blue")));
    child->setPosition(300, 100);

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"timeline frame", [&] { mover->gotoAndStop(2); }},
        {"drawing", [&] { shape->setDrawing(stage.library().drawing("blue")); }},
        {"rectangle", [&] { box->setRect({0, 0, 8, 3}, Green); }},
        {"parent's scale", [&] { parent->setScale(1.5); }},
        {"parent's opacity", [&] { parent->setAlpha(0.5); }},
        {"order", [&] { stage.root().setChildIndex(box, 0); }},
        {"hidden", [&] { shape->setVisible(false); }},
        {"moved to another parent", [&] { mover->addChild(parent->removeChild(child)); }},
    };
    rt::Compositor inc(rt::Stage::Width, rt::Stage::Height);
    inc.compose(stage.root());
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        rt::Image before = inc.frame();
        change();
        inc.compose(stage.root());
        rt::Compositor whole(rt::Stage::Width, rt::Stage::Height);
        whole.composeWhole(stage.root());
        EXPECT_TRUE(samePixels(inc.frame(), whole.frame()));
        EXPECT_FALSE(samePixels(inc.frame(), before));
    }
}

// Stage coordinates and pointer hits follow every change of the ancestors, however many
// times they were asked before the change.
TEST(Compositor, StageMatricesFollowTheirAncestors) {
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing red = atlas.add("red", solid(10, 10, Red));
    auto* outer = static_cast<rt::MovieClip*>(stage.root().addChild(std::make_unique<rt::MovieClip>()));
    auto* inner = static_cast<rt::MovieClip*>(outer->addChild(std::make_unique<rt::MovieClip>()));
    auto* shape = inner->addChild(std::make_unique<rt::Shape>(&red));
    auto* other = static_cast<rt::MovieClip*>(stage.root().addChild(std::make_unique<rt::MovieClip>()));
    other->setPosition(400, 0);
    auto near = [](rt::Point p, double x, double y) { return std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9; };

    // Where the shape's origin lands, and a stage point just inside its corner there.
    struct Case { const char* what; std::function<void()> change; double x, y, insideX, insideY; };
    const Case cases[] = {
        {"as placed", [] {}, 0, 0, 1, 1},
        {"outer moved", [&] { outer->setPosition(100, 50); }, 100, 50, 101, 51},
        {"inner scaled", [&] { inner->setScale(2); }, 100, 50, 101, 51},
        {"outer turned", [&] { outer->setRotation(90); }, 100, 50, 99, 51},
        {"outer turned back", [&] { outer->setRotation(0); }, 100, 50, 101, 51},
        {"shape moved", [&] { shape->setPosition(5, 5); }, 110, 60, 111, 61},
        {"inner moved to another parent", [&] { other->addChild(outer->removeChild(inner)); }, 410, 10, 411, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(near(shape->localToGlobal({0, 0}), c.x, c.y));
        EXPECT_TRUE(near(shape->globalToLocal({c.x, c.y}), 0, 0));
        // The pointer finds the shape's clip where the shape now is, and not where it was.
        EXPECT_EQ(stage.hitTarget({c.insideX, c.insideY}), shape->parent());
    }
    EXPECT_TRUE(near(shape->localToGlobal({1, 0}), 412, 10));  // inner's scale of 2 holds
    EXPECT_EQ(stage.hitTarget({101, 51}), nullptr);
}

// Art that keeps its look is drawn from the pixels kept from an earlier frame: scaled,
// turned, faded, mirrored and half off the frame, under and over moving art, each frame
// equals the same frame with every item filtered afresh.
TEST(Compositor, KeptRastersDrawTheSamePixels) {
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing soft = atlas.add("soft", {{0x40FF0000, 0x80FF0000, 0x40FF0000}, {0x80FF0000, Red, 0x80FF0000}, {0x40FF0000, 0x80FF0000, 0x40FF0000}});
    rt::Drawing tile = atlas.add("tile", solid(6, 5, 0xFF336699));
    stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0xFFEEDDCC));
    struct Still { rt::Drawing* art; double x, y, scaleX, scaleY, rotation, alpha; };
    const Still stills[] = {
        {&tile, 100.3, 80.6, 7.3, 9.1, 0, 1},     {&soft, 300.5, 200.25, 30, 30, 0, 1},  {&tile, 500, 300, 11, 11, 23, 1},
        {&soft, 640.7, 90.1, 25, 18, -61, 0.55},  {&tile, 200, 450, -8.5, 6, 0, 1},      {&soft, 780, 560, 40, 40, 12, 1},
        {&tile, -20.5, 250.5, 9, 9, 5, 0.7},      {&tile, 400, 400, 1, 1, 0, 0.5},        {&soft, 120, 300, 0.6, 0.6, 0, 1},
    };
    std::vector<rt::DisplayObject*> shown;
    for (const Still& s : stills) {
        auto* o = stage.root().addChild(std::make_unique<rt::Shape>(s.art));
        o->setPosition(s.x, s.y);
        o->setScaleX(s.scaleX);
        o->setScaleY(s.scaleY);
        o->setRotation(s.rotation);
        o->setAlpha(s.alpha);
        shown.push_back(o);
    }
    auto* mover = stage.root().addChild(std::make_unique<rt::Shape>(&soft));
    mover->setScale(20);
    auto* under = stage.root().addChildAt(std::make_unique<rt::Shape>(&tile), 1);
    under->setScale(15);
    rt::Compositor inc(rt::Stage::Width, rt::Stage::Height);
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        mover->setPosition(40 + step * 19.3, 30 + step * 13.7);
        under->setPosition(700 - step * 17.1, 500 - step * 11.3);
        if (step == 20) shown[2]->setRotation(24);   // a kept raster goes stale
        if (step == 30) shown[0]->setVisible(false);
        if (step % 7 == 6) inc.composeWhole(stage.root());
        else inc.compose(stage.root());
        rt::Compositor fresh(rt::Stage::Width, rt::Stage::Height);
        fresh.setKeepsRasters(false);
        fresh.composeWhole(stage.root());
        ASSERT_TRUE(samePixels(inc.frame(), fresh.frame()));
        EXPECT_EQ(fresh.keptRasters(), 0);
    }
    // Each still piece shown that costs more than a copy is kept; the faded 1:1 tile and the
    // small soft one are too small to be worth it.
    EXPECT_EQ(inc.keptRasters(), 6);
    inc.setKeepsRasters(false);
    EXPECT_EQ(inc.keptRasters(), 0);
}

// Under a piece that changes every frame (a pulsing glow), the tiles keep the composite of the
// pieces beneath it; whatever happens to those pieces, the frame equals a fresh whole one.
TEST(Compositor, KeptBackdropsFollowThePiecesUnderThem) {
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing soft = atlas.add("soft", {{0x40FF0000, 0x80FF0000, 0x40FF0000}, {0x80FF0000, Red, 0x80FF0000}, {0x40FF0000, 0x80FF0000, 0x40FF0000}});
    rt::Drawing tile = atlas.add("tile", solid(6, 5, 0xFF336699));
    rt::Drawing pane = atlas.add("pane", solid(4, 4, 0x80204060));
    stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0xFFEEDDCC));
    auto add = [&](rt::Drawing* art, double x, double y, double scale) {
        auto* o = stage.root().addChild(std::make_unique<rt::Shape>(art));
        o->setPosition(x, y);
        o->setScale(scale);
        return o;
    };
    rt::DisplayObject* panel = add(&pane, 180, 100, 60);        // translucent, over the background
    rt::DisplayObject* tool = add(&tile, 220, 140, 1);          // 1:1, on the panel
    rt::DisplayObject* turned = add(&soft, 260, 200, 35);
    turned->setRotation(17);
    rt::DisplayObject* faded = add(&tile, 300, 120, 12.5);
    faded->setAlpha(0.6);
    rt::DisplayObject* glow = add(&soft, 240, 160, 40);         // changes every frame
    rt::DisplayObject* over = add(&tile, 330, 260, 3);          // steady, above the glow
    const std::vector<std::pair<int, std::function<void()>>> events = {
        {6, [&] { faded->setAlpha(0.4); }},
        {9, [&] { tool->setPosition(231, 140); }},
        {12, [&] { turned->setRotation(18); }},
        {15, [&] { panel->setVisible(false); }},
        {18, [&] { panel->setVisible(true); }},
        {21, [&] { stage.root().setChildIndex(tool, 1); }},          // below the panel now
        {24, [&] { stage.root().addChildAt(std::make_unique<rt::Shape>(rt::Rect{200, 150, 90, 70}, 0xFF10A030), 2); }},
        {27, [&] { faded->setScale(12.6); }},
        {30, [&] { stage.root().removeChild(turned); }},
        {33, [&] { over->setPosition(250, 180); }},
    };
    rt::Compositor inc(rt::Stage::Width, rt::Stage::Height);
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        glow->setScale(40 + (step % 5) * 0.7);
        glow->setAlpha(0.3 + (step % 3) * 0.1);
        for (const auto& [at, change] : events)
            if (at == step) change();
        if (step == 36) inc.setBackground(0xFF000000);
        inc.compose(stage.root());
        rt::Compositor fresh(rt::Stage::Width, rt::Stage::Height);
        fresh.setKeepsRasters(false);
        if (step >= 36) fresh.setBackground(0xFF000000);
        fresh.composeWhole(stage.root());
        ASSERT_TRUE(samePixels(inc.frame(), fresh.frame()));
    }
}

// Pieces of one art at one look, whole pixels apart, draw from one kept raster, and a loop of
// looks comes back to the rasters of its first pass; a piece half a pixel off, or partly off
// the frame, has its own. Every frame equals a fresh whole one.
TEST(Compositor, SharedRastersDrawTheSamePixels) {
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing soft = atlas.add("soft", {{0x40FF0000, 0x80FF0000, 0x40FF0000}, {0x80FF0000, Red, 0x80FF0000}, {0x40FF0000, 0x80FF0000, 0x40FF0000}});
    rt::Drawing tile = atlas.add("tile", solid(6, 5, 0xFF336699));
    stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0xFFEEDDCC));
    stage.root().addChild(std::make_unique<rt::Shape>(&tile))->setScale(40);
    struct Place { double x, y; };
    // Four at one sub-pixel place; two at a place a fraction of a pixel off; one cut by the frame's edge.
    const Place places[] = {{100.3, 80.6}, {100.3, 168.6}, {188.3, 256.6}, {420.3, 80.6}, {300.55, 400.6}, {380.55, 480.6}, {-10.7, 500.6}};
    std::vector<rt::DisplayObject*> glows;
    for (const Place& p : places) {
        auto* o = stage.root().addChild(std::make_unique<rt::Shape>(&soft));
        o->setPosition(p.x, p.y);
        glows.push_back(o);
    }
    rt::Compositor inc(rt::Stage::Width, rt::Stage::Height);
    for (int step = 0; step < 50; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int f = step % 12;  // a loop of twelve looks
        for (rt::DisplayObject* g : glows) {
            g->setScale(20 + f * 0.37);
            g->setAlpha(0.4 + f * 0.04);
        }
        if (step == 30) glows[1]->setRotation(9);  // one leaves the others' look
        if (step == 40) glows[1]->setRotation(0);
        inc.compose(stage.root());
        rt::Compositor fresh(rt::Stage::Width, rt::Stage::Height);
        fresh.setKeepsRasters(false);
        fresh.composeWhole(stage.root());
        ASSERT_TRUE(samePixels(inc.frame(), fresh.frame()));
        // The big tile has one; the four share one, the two off by a fraction another; the cut
        // one, alone in its look and changing every frame, draws from its page: scaled, not
        // turned, it costs little more than a copy of a raster would.
        if (step >= 2) EXPECT_EQ(inc.keptRasters(), 3);
    }
}

// A turned piece swaying through seven looks in twelve steps over a plain background, composed
// step by step; each frame is checked against a fresh whole one drawn without kept rasters.
struct SwayingPiece {
    static constexpr double kAngles[12] = {-3, -2, -1, 0.5, 1, 2, 3, 2, 1, 0.5, -1, -2};
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing tile = atlas.add("tile", solid(6, 5, 0xC0336699));
    rt::DisplayObject* piece = nullptr;
    rt::Compositor inc{rt::Stage::Width, rt::Stage::Height};

    explicit SwayingPiece(double scale) {
        stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0xFFEEDDCC));
        piece = stage.root().addChild(std::make_unique<rt::Shape>(&tile));
        piece->setPosition(60.3, 40.6);
        piece->setScale(scale);
    }
    void step(int k) {
        piece->setRotation(kAngles[k % 12]);
        inc.compose(stage.root());
        rt::Compositor fresh(rt::Stage::Width, rt::Stage::Height);
        fresh.setKeepsRasters(false);
        fresh.composeWhole(stage.root());
        ASSERT_TRUE(samePixels(inc.frame(), fresh.frame())) << "step " << k;
    }
    void pass() {
        for (int k = 0; k < 12 && !::testing::Test::HasFatalFailure(); ++k) step(k);
    }
};

// A turned piece whose look goes round a loop (a head swaying back and forth) draws from a
// kept raster of each look once the look comes back. A loop whose looks do not all fit the room
// for rasters keeps those it made and draws the rest from its page, instead of dropping each
// raster just before its look comes round again. Every frame equals a fresh whole one.
TEST(Compositor, LoopingLooksComeBackToTheirRasters) {
    struct Case { const char* name; double scale; bool allFit; };
    for (const Case& c : {Case{"head-sized", 20, true}, Case{"frame-sized", 110, false}}) {
        SCOPED_TRACE(c.name);
        SwayingPiece sway(c.scale);
        std::vector<uint64_t> madeByPass;
        for (int step = 0; step < 48; ++step) {
            ASSERT_NO_FATAL_FAILURE(sway.step(step));
            if (c.allFit && step >= 12) EXPECT_EQ(sway.inc.keptRasters(), 1) << "step " << step;
            if (step % 12 == 11) madeByPass.push_back(sway.inc.rastersMade());
        }
        EXPECT_EQ(madeByPass[1], c.allFit ? 7u : madeByPass[1]);
        EXPECT_GT(madeByPass[1], 0u);
        if (!c.allFit) EXPECT_LT(madeByPass[1], 7u);
        EXPECT_EQ(madeByPass[3], madeByPass[1]);  // nothing drawn anew on later passes
    }
}

// A page decoded holds its pixels twice for a moment: the rasters kept for looks that may come
// back, and the backdrops, go first, and are made again as they are needed.
TEST(Compositor, APageDecodeTakesBackTheSpareRasters) {
    SwayingPiece sway(20);
    ASSERT_NO_FATAL_FAILURE(sway.pass());
    ASSERT_NO_FATAL_FAILURE(sway.pass());
    const uint64_t loop = sway.inc.rastersMade();
    ASSERT_NO_FATAL_FAILURE(sway.pass());
    ASSERT_EQ(sway.inc.rastersMade(), loop) << "the loop draws from its rasters";

    std::vector<uint8_t> png;
    ASSERT_TRUE(rt::encodePng(rt::Image(4, 4, 0xFF112233), png));
    std::shared_ptr<const rt::Image> page = rt::AtlasPages::add(4, 4, png, "spare-rasters-page.png");
    ASSERT_TRUE(rt::AtlasPages::use(*page));
    EXPECT_EQ(sway.inc.keptRasters(), 1) << "the raster drawn from now stays";
    ASSERT_NO_FATAL_FAILURE(sway.pass());
    EXPECT_EQ(sway.inc.rastersMade(), loop + 6) << "the six looks let go are drawn anew, once";
}

// A compose marks dirty what changed since the compose before and nothing else, however the
// composes before it went: one piece at a time moved, hidden, shown again or raised to the
// top, each far from the others, leaves only its own places dirty. Every frame equals a fresh
// whole one.
TEST(Compositor, DirtyRectanglesHoldOnlyThisComposesChange) {
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing tile = atlas.add("tile", solid(6, 5, 0xFF336699));
    rt::Drawing soft = atlas.add("soft", {{0x40FF0000, 0x80FF0000}, {0x80FF0000, Red}});
    stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0xFFEEDDCC));
    std::vector<rt::DisplayObject*> pieces;
    for (int i = 0; i < 24; ++i) {
        auto* o = stage.root().addChild(std::make_unique<rt::Shape>(i % 3 ? &tile : &soft));
        o->setPosition(40 + (i % 6) * 130, 40 + (i / 6) * 140);
        o->setScale(4 + i % 4);
        pieces.push_back(o);
    }
    rt::Compositor inc(rt::Stage::Width, rt::Stage::Height);
    inc.composeWhole(stage.root());
    for (int step = 0; step < 48; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        rt::DisplayObject* o = pieces[size_t(step / 4 * 7 % 24)];
        rt::Rect changed = o->stageBounds();
        switch (step % 4) {
        case 0: o->setX(o->x() + 1); break;
        case 1: o->setVisible(false); break;
        case 2: o->setVisible(true); break;
        case 3: stage.root().setChildIndex(o, stage.root().numChildren() - 1); break;
        }
        changed = changed.united(o->stageBounds());
        inc.compose(stage.root());
        ASSERT_FALSE(inc.dirty().empty());
        for (const rt::Rect& r : inc.dirty())  // the bounds of an item hold a pixel of margin
            EXPECT_TRUE(r.x >= changed.x - 2 && r.y >= changed.y - 2 && r.right() <= changed.right() + 2 && r.bottom() <= changed.bottom() + 2)
                << "dirty " << r.x << ", " << r.y << ", " << r.width << " x " << r.height;
        rt::Compositor whole(rt::Stage::Width, rt::Stage::Height);
        whole.composeWhole(stage.root());
        ASSERT_TRUE(samePixels(inc.frame(), whole.frame()));
    }
}

// A whole frame lets go of the rasters kept for pieces it no longer shows, and keeps those kept
// for another look of a piece it shows: that look, back, draws from its raster at once.
TEST(Compositor, AWholeFrameKeepsTheSpareRastersOfThePiecesItShows) {
    rt::Stage stage;
    FixtureAtlas atlas;
    rt::Drawing soft = atlas.add("soft", {{0x40FF0000, 0x80FF0000}, {0x80FF0000, Red}});
    stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0xFFEEDDCC));
    auto add = [&](double x) {
        auto* o = stage.root().addChild(std::make_unique<rt::Shape>(&soft));
        o->setPosition(x, 100);
        o->setScale(30.5);
        return o;
    };
    rt::DisplayObject* gone = add(50);
    rt::DisplayObject* stays = add(400.25);  // a look of its own, not the other's moved
    rt::Compositor inc(rt::Stage::Width, rt::Stage::Height);
    auto fresh = [&] {
        rt::Compositor whole(rt::Stage::Width, rt::Stage::Height);
        whole.setKeepsRasters(false);
        whole.composeWhole(stage.root());
        return whole.frame();
    };
    for (int k = 0; k < 4; ++k) inc.composeWhole(stage.root());  // settled: worth a raster each
    ASSERT_EQ(inc.keptRasters(), 2);
    const uint64_t made = inc.rastersMade();
    gone->setVisible(false);
    stays->setScale(31.5);
    inc.composeWhole(stage.root());
    ASSERT_TRUE(samePixels(inc.frame(), fresh()));
    EXPECT_EQ(inc.keptRasters(), 0);
    stays->setScale(30.5);
    inc.compose(stage.root());
    ASSERT_TRUE(samePixels(inc.frame(), fresh()));
    EXPECT_EQ(inc.keptRasters(), 1) << "the look that came back draws from its raster";
    gone->setVisible(true);
    for (int k = 0; k < 4; ++k) inc.composeWhole(stage.root());
    ASSERT_TRUE(samePixels(inc.frame(), fresh()));
    EXPECT_EQ(inc.keptRasters(), 2);
    EXPECT_EQ(inc.rastersMade(), made + 1) << "the hidden piece's raster was let go with the whole frame, and made again";
}

// The runs of art shown 1:1 (which stretches of each row are copied, which blended) are found
// again in the next compose: art whose page has been put in the place of another since,
// wholly opaque before and holed now, shows its holes.
TEST(Compositor, ArtRunsAreFoundAgainInTheNextCompose) {
    rt::Stage stage;
    FixtureAtlas opaque, holed;
    rt::Drawing art = opaque.add("art", solid(40, 30, Blue));
    std::vector<std::vector<uint32_t>> rows = solid(40, 30, Blue);
    for (int y = 8; y < 22; ++y)
        for (int x = 5; x < 35; ++x) rows[size_t(y)][size_t(x)] = x < 20 ? 0x00000000 : 0x80FF0000;
    const rt::Drawing other = holed.add("art", rows);
    ASSERT_EQ(other.srcX, art.srcX);
    stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0xFFEEDDCC));
    stage.root().addChild(std::make_unique<rt::Shape>(&art))->setPosition(100, 80);
    rt::Compositor inc(rt::Stage::Width, rt::Stage::Height);
    inc.composeWhole(stage.root());
    art.page = other.page;  // the same piece of another page, under the same library entry
    inc.composeWhole(stage.root());
    rt::Compositor fresh(rt::Stage::Width, rt::Stage::Height);
    fresh.composeWhole(stage.root());
    ASSERT_TRUE(samePixels(inc.frame(), fresh.frame()));
    EXPECT_EQ(inc.frame().pixel(110, 95), 0xFFEEDDCCu) << "the background, through a hole";
}

// Large opaque art hides the tiles it covers wholly, so nothing under them is drawn there;
// a tile it covers but for a clear or a soft pixel, or one it leaves a column or a row of,
// still shows what lies under it. Placed on the tile grid and off it, cut by the frame's
// edges, whole and through dirty rectangles at its edges.
TEST(Compositor, LargeOpaqueArtHidesOnlyTheTilesItCoversWhole) {
    rt::Stage stage;
    FixtureAtlas atlas;
    atlas.page = std::make_shared<rt::Image>(400, 160, 0);
    std::vector<std::vector<uint32_t>> rows = solid(200, 140, Blue);
    rows[10][10] = 0;            // a clear pixel inside the first whole tile on the grid
    rows[100][150] = 0x80FF0000;  // a soft one inside another
    rt::Drawing board = atlas.add("board", rows);
    rt::Drawing slab = atlas.add("slab", solid(150, 130, Blue));  // opaque all over
    constexpr uint32_t Back = 0xFF336699;
    stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, Back));
    // Red under every tile the boards reach; a tile hidden wrongly keeps the frame before there.
    for (int y = 0; y < 600; y += 32)
        for (int x = 0; x < 800; x += 32) stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 31, 31}, Red))->setPosition(x, y);
    const int places[][2] = {{64, 64}, {301, 250}, {-10, 470}, {656, 0}, {448, 448}};
    for (auto [x, y] : places) stage.root().addChild(std::make_unique<rt::Shape>(&board))->setPosition(x, y);
    const int slabPlaces[][2] = {{128, 320}, {520, 120}, {700, 530}};
    for (auto [x, y] : slabPlaces) stage.root().addChild(std::make_unique<rt::Shape>(&slab))->setPosition(x, y);
    auto* mover = stage.root().addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 3, 3}, Green));
    auto want = [&] {
        rt::Image im(rt::Stage::Width, rt::Stage::Height, Back);
        for (int y = 0; y < 600; y += 32)
            for (int x = 0; x < 800; x += 32) paint(im, x, y, 31, 31, Red);
        for (auto [x0, y0] : places)
            for (int y = 0; y < 140; ++y)
                for (int x = 0; x < 200; ++x)
                    if (x0 + x >= 0 && x0 + x < im.width && y0 + y >= 0 && y0 + y < im.height)
                        im.setPixel(x0 + x, y0 + y, rt::px::over(im.pixel(x0 + x, y0 + y), board.page->pixel(board.srcX + x, board.srcY + y)));
        for (auto [x0, y0] : slabPlaces) paint(im, x0, y0, std::min(150, 800 - x0), std::min(130, 600 - y0), Blue);
        paint(im, int(mover->x()), int(mover->y()), 3, 3, Green);
        return im;
    };
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    mover->setPosition(700, 580);
    comp.composeWhole(stage.root());
    ASSERT_TRUE(samePixels(comp.frame(), want()));
    for (auto [x, y] : {std::pair{263, 100}, {62, 203}, {72, 72}, {212, 162}, {500, 320}, {300, 249}, {5, 600 - 3}, {277, 400}, {600, 249}, {669, 150}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        mover->setPosition(x, y);
        comp.compose(stage.root());
        EXPECT_TRUE(samePixels(comp.frame(), want()));
    }
}

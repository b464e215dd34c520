// The asset compiler on small libraries written by the tests: every kind of mistake is
// refused with the file, the line and the symbol, and a good library round-trips through
// the pack into the runtime's symbols, drawings and font.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/AssetPack.h"
#include "runtime/Compositor.h"
#include "runtime/Font.h"
#include "runtime/LibraryFile.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

// POSIX leaves the declaration of environ to the program. compile() passes it to posix_spawn so
// that the compiler runs with the environment of the tests.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A scratch folder with a library, an art tree and one drawing, removed again when the object goes
// out of scope. The process id in the path keeps test processes that run at the same time apart.
// Two live fixtures with the same name in one process would share the folder, and the first to be
// destroyed would delete it under the other.
struct Fixture {
    fs::path dir;
    explicit Fixture(const std::string& name) : dir(fs::temp_directory_path() / ("nest-assetc-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir / "library");
        fs::create_directories(dir / "art" / "ui");
        // The view box puts the origin in the middle of the circle, so the tests can sample the
        // colour at 0,0 and find nothing at the corners. The fill #AA0000 is the key colour that
        // the palettes in the tests replace.
        art("ui/dot", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-4 -4 8 8"><circle r="3" fill="#AA0000"/></svg>)");
    }
    ~Fixture() { fs::remove_all(dir); }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before compile() starts the compiler. Writing the same name again replaces the old text.
    void lib(const std::string& file, const std::string& text) { std::ofstream(dir / "library" / file) << text; }
    // The name carries its subfolder but no extension. The stream creates no folders, so a name
    // such as ui/dot depends on the constructor having made art/ui.
    void art(const std::string& name, const std::string& svg) { std::ofstream(dir / "art" / (name + ".svg")) << svg; }

    // Runs assetc; returns its exit status and fills what it wrote on stderr.
    int compile(std::string& err) {
        // Kept beside the library and art folders, not inside them, so the captured messages never
        // become compiler input.
        fs::path errFile = dir / "stderr.txt";
        std::string exe = std::string(NEST_BINARY_DIR) + "/tools/assetc/assetc";
        std::vector<std::string> args = {exe, "--library", (dir / "library").string(), "--art", (dir / "art").string(),
                                         "--out", (dir / "out").string(), "--scale", "1"};
        // posix_spawn wants pointers to writable characters. They point into the strings of args,
        // which must therefore stay unchanged and alive until the child has been started.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        // The null pointer marks the end of the argument list; without it the call would read past
        // the vector.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // Descriptor 2 of the child goes to the file. O_TRUNC matters when one fixture compiles
        // twice: the second run must not show the messages of the first.
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // posix_spawn returns the error number itself. A nonzero result means there is no child to
        // wait for, so the function leaves with -1 and err untouched.
        int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return -1;
        int status = 0;
        // The wait comes before the file is read; otherwise the messages could still be
        // incomplete.
        waitpid(pid, &status, 0);
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        err = ss.str();
        // A child ended by a signal gives -1, so a crash cannot pass for the exit status 1 that a
        // refusal is expected to give.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace

TEST(LibraryCompiler, RefusesMistakesNamingFileLineAndSymbol) {
    // what labels the trace, text becomes a.lib, and message is a part of the expected stderr
    // output.
    struct Case { const char* what; const char* text; const char* message; };
    const Case cases[] = {
        {"missing symbol", "symbol A\n  place Nope oX\n", "a.lib:2: symbol A: places symbol 'Nope', which does not exist"},
        {"missing drawing", "symbol A\n  draw ui/none\n", "a.lib:2: symbol A: draws 'ui/none'"},
        {"missing palette", "symbol A\n  draw ui/dot[skin=2]\n", "a.lib:2: symbol A: names palette 'skin', which does not exist"},
        {"missing variant", "palette skin\n  key #AA0000\n  1 #00AA00\nsymbol A\n  draw ui/dot[skin=9]\n",
         "a.lib:5: symbol A: names variant '9' of palette 'skin', which does not exist"},
        {"short variant", "palette skin\n  key #AA0000 #BB0000\n  1 #00AA00\n", "a.lib:3: palette skin: variant '1' has 1 colours, the key has 2"},
        {"label repeats", "symbol A frames=3\n  label go 1\n  label go 2\n", "a.lib:3: symbol A: label 'go' repeats"},
        {"label outside", "symbol A frames=3\n  label go 4\n", "a.lib:2: symbol A: label 'go' on frame 4 outside frames 1-3"},
        {"span outside", "symbol A frames=3\n  draw ui/dot frames=2-5\n", "a.lib:2: symbol A: span 2-5 lies outside frames 1-3"},
        {"span reversed", "symbol A frames=3\n  draw ui/dot frames=3-2\n", "a.lib:2: symbol A: frames='3-2' is not A-B with A <= B"},
        {"keyframe outside span", "symbol A frames=9\n  draw ui/dot frames=2-4\n    key 6 x=3\n",
         "a.lib:3: symbol A: keyframe 6 lies outside the child's span 2-4"},
        {"action to missing label", "symbol A frames=3\n  action 2 gotoAndPlay nowhere\n",
         "a.lib:2: symbol A: action targets label 'nowhere', which the symbol does not have"},
        {"action to missing frame", "symbol A frames=3\n  action 2 gotoAndStop 7\n", "a.lib:2: symbol A: action targets frame 7 outside frames 1-3"},
        {"action outside", "symbol A frames=3\n  action 4 stop\n", "a.lib:2: symbol A: action on frame 4 outside frames 1-3"},
        {"unknown attribute", "symbol A\n  draw ui/dot wobble=3\n", "a.lib:2: symbol A: unknown or bad attribute 'wobble=3'"},
        {"bad number", "symbol A\n  draw ui/dot x=left\n", "a.lib:2: symbol A: unknown or bad attribute 'x=left'"},
        {"text without box", "symbol A\n  text oScore size=20\n", "a.lib:2: symbol A: text needs width= and height="},
        {"unknown statement", "symbol A\n  drwa ui/dot\n", "a.lib:2: symbol A: unknown statement 'drwa'"},
        {"outside a symbol", "draw ui/dot\n", "a.lib:1: 'draw' outside a symbol"},
        {"path escapes", "symbol A\n  draw ../secret\n", "a.lib:2: symbol A: '../secret' is not a drawing path below the art folder"},
        {"duplicate symbol", "symbol A\nsymbol A\n", "a.lib:2: symbol A: is already defined at a.lib:1"},
        {"unclosed quote", "symbol A\n  text oT width=9 height=9 text=\"open\n", "a.lib:2: symbol A: a quoted value is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built inside the loop, so each case starts with an empty tree. An output folder left by
        // an earlier case would make the check for a missing pack meaningless.
        Fixture fx("bad");
        fx.lib("a.lib", c.text);
        std::string err;
        EXPECT_EQ(fx.compile(err), 1);
        // A search and not a comparison, because some expected messages are just the beginning of
        // the report, as with the missing drawing.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Refusal also means that no pack is written, so a faulty library cannot be loaded by
        // accident.
        EXPECT_FALSE(fs::exists(fx.dir / "out" / "library.pack"));
    }
}

TEST(LibraryCompiler, GoodLibraryRoundTripsIntoTheRuntime) {
    // The same fixture is compiled twice: first with a variant missing, then with b.lib corrected.
    // The resulting pack is loaded and compared with the text of the two files.
    Fixture fx("good");
    fx.lib("b.lib",
           "palette tone\n  key #AA0000\n  blue #0000AA\n"
           "symbol Btn frames=2 class=BitmapButton   # a comment\n"
           "  action 1 stop\n  draw ui/dot frames=1\n  draw ui/dot[tone=blue] frames=2\n");
    fx.lib("a.lib",
           "symbol Card frames=10\n  label start 1\n  label \"the end\" 10\n  action 10 gotoAndPlay start\n"
           "  place Btn bGo frames=2-8 x=5 y=6 rot=90 tween\n    key 8 x=15 alpha=0.5\n"
           "  text oScore x=1 y=2 width=50 height=20 size=17 color=#123456 align=right text=\"Skor 10\"\n"
           "  draw ui/dot[tone=$f] frames=3-3 hidden\n  action 9 gotoAndStop \"the end\"\n");
    // No symbol draws this file. It is here to show that it stays out of the pack.
    fx.art("ui/unused", "<svg viewBox=\"0 0 4 4\"/>");
    std::string err;
    // $f stands for the frame number: variant "3" does not exist.
    EXPECT_EQ(fx.compile(err), 1);
    // The span 3-3 gives $f one value, so tone=3 is the one variant asked for and the one
    // reported.
    EXPECT_NE(err.find("a.lib:8: symbol Card: names variant '3' of palette 'tone'"), std::string::npos) << err;
    // Replaces the earlier b.lib. The added variant 3 is the only difference, so the success that
    // follows is due to it.
    fx.lib("b.lib",
           "palette tone\n  key #AA0000\n  blue #0000AA\n  3 #00AA00\n"
           "symbol Btn frames=2 class=BitmapButton   # a comment\n"
           "  action 1 stop\n  draw ui/dot frames=1\n  draw ui/dot[tone=blue] frames=2\n");
    ASSERT_EQ(fx.compile(err), 0) << err;

    rt::Library lib;
    std::string error;
    ASSERT_TRUE(rt::AssetPack::load((fx.dir / "out" / "library.pack").string(), lib, &error)) << error;
    // The definition belongs to lib, so this pointer and the child references taken from it are
    // good only while lib lives.
    const rt::SymbolDef* card = lib.symbol("Card");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->totalFrames, 10);
    EXPECT_EQ(card->labels, (std::map<std::string, int>{{"start", 1}, {"the end", 10}}));  // labels may hold spaces
    // The count is asserted first because find() on an absent frame would return the end iterator,
    // which must not be dereferenced.
    ASSERT_EQ(card->actions.count(9), 1u);
    EXPECT_EQ(card->actions.find(9)->second.label, "the end");
    ASSERT_EQ(card->actions.count(10), 1u);
    EXPECT_EQ(card->actions.find(10)->second.label, "start");
    // The place, text and draw statements make three children in the order written. The key line
    // adds a keyframe to the placed child and no child of its own.
    ASSERT_EQ(card->children.size(), 3u);
    const rt::ChildDef& go = card->children[0];
    EXPECT_EQ(go.instanceName, "bGo");
    EXPECT_EQ(go.ref, "Btn");
    EXPECT_EQ(go.firstFrame, 2);
    EXPECT_EQ(go.lastFrame, 8);
    // The source line survives into the pack.
    EXPECT_EQ(go.line, 5);
    // Frame 5 lies (5-2)/(8-2) = 0.5 of the way. x goes from 5 to 15 and gives 10, and alpha goes
    // from 1 to 0.5 and gives 0.75. The second keyframe names neither y nor rot, so they hold at 6
    // and 90.
    rt::Transform mid = go.transformAt(5);  // halfway through the tween, rotation kept
    EXPECT_DOUBLE_EQ(mid.x, 10);
    EXPECT_DOUBLE_EQ(mid.y, 6);
    EXPECT_DOUBLE_EQ(mid.rotation, 90);
    EXPECT_DOUBLE_EQ(mid.alpha, 0.75);
    const rt::ChildDef& score = card->children[1];
    EXPECT_EQ(score.kind, rt::ChildKind::Text);
    EXPECT_EQ(score.text.text, "Skor 10");
    EXPECT_EQ(score.text.align, "right");
    // Colours are stored with alpha in the top byte, so the opaque #123456 gains FF in front.
    EXPECT_EQ(score.text.color, 0xFF123456u);
    EXPECT_DOUBLE_EQ(score.text.size, 17);
    // The frame number has already been put in place of $f, so the reference is the complete name
    // of a drawing.
    EXPECT_EQ(card->children[2].ref, "ui/dot[tone=3]");
    EXPECT_FALSE(card->children[2].visible);
    EXPECT_EQ(lib.symbol("Btn")->className, "BitmapButton");

    // Drawings: placed around their origin, the variant recoloured.
    const rt::Drawing* dot = lib.drawing("ui/dot");
    // A variant is a drawing of its own, found under its full name with the brackets.
    const rt::Drawing* blue = lib.drawing("ui/dot[tone=blue]");
    ASSERT_TRUE(dot && blue);
    EXPECT_EQ(dot->sample({0, 0}), 0xFFAA0000u);
    EXPECT_EQ(blue->sample({0, 0}), 0xFF0000AAu);
    // This point is about 5.5 units from the centre and the circle has radius 3, so the sample is
    // fully transparent.
    EXPECT_EQ(dot->sample({3.9, 3.9}), 0u);
    // The placement has to cover the circle from -3 to 3 but may be larger, so these are bounds
    // and not exact values.
    EXPECT_LE(dot->placement.x, -3);
    EXPECT_GE(dot->placement.right(), 3);
    EXPECT_EQ(lib.drawing("ui/unused"), nullptr);  // only what the library draws is packed
    // The font is baked at the library's own size, exactly.
    auto font = lib.font("sans");
    ASSERT_TRUE(font);
    // 17 is the size of the text field in Card, the one text in this library.
    const rt::FontStrike* st = font->strikeFor(17);
    ASSERT_TRUE(st);
    EXPECT_DOUBLE_EQ(st->size, 17);
    // S and 0 occur in the text of the field, but 0xE9, an e with an acute accent, does not. The
    // baked characters therefore reach beyond those the library uses.
    EXPECT_TRUE(st->glyph('S') && st->glyph('0') && st->glyph(0xE9));
}

// Art the library always shows at one scale is rasterised again at that scale and drawn from
// it texel to pixel; the shape's bounds, and snapshots at other scales, keep the art itself.
TEST(LibraryCompiler, ArtAlwaysShownAtOneScaleIsDrawnFromARasterOfThatScale) {
    Fixture fx("prescaled");
    // A square of stripes two units wide: one pixel each at 0.5, which filtering would blend.
    std::string checks;
    // Twenty stripes run from x = -20 to 20, even ones blue and odd ones yellow. At 0.5 stripe i
    // covers exactly one pixel column.
    for (int i = 0; i < 20; ++i)
        checks += "<rect x=\"" + std::to_string(2 * i - 20) + "\" y=\"-20\" width=\"2\" height=\"40\" fill=\"" +
                  (i % 2 ? "#FFCC00" : "#336699") + "\"/>";
    fx.art("ui/square", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-20 -20 40 40\">" + checks + "</svg>");
    fx.art("ui/ring", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-8 -8 16 16\"><rect x=\"-6\" y=\"-6\" width=\"12\" height=\"12\" fill=\"#00AA00\"/></svg>");
    // Room draws the square at 1 while Mum, placed once at 0.5, draws it too, so the decision has
    // to be made per use and not per file. Twice appears at 0.5, at 0.75 and in a tween from 0.5
    // to 0.6, which leaves the ring without one fixed scale. The dot is at 0.25 in all its places.
    fx.lib("a.lib",
           "symbol Mum\n  draw ui/square\n"                                    // shared art, in a symbol always at 0.5
           "symbol Home\n  place Mum oMum x=100 y=100 scale=0.5\n  draw ui/dot x=300 y=40 scale=0.25\n"
           "symbol Room frames=5\n  draw ui/square x=50 y=50\n  place Twice oA scale=0.5\n  place Twice oB scale=0.75\n"
           "  place Twice oC scale=0.5 tween\n    key 5 scale=0.6\n"
           "symbol Twice\n  draw ui/ring\n"
           "symbol Other frames=2\n  draw ui/dot x=9 frames=1 scale=0.25\n  draw ui/dot frames=2 scale=0.25\n");
    std::string err;
    ASSERT_EQ(fx.compile(err), 0) << err;

    rt::Stage stage;
    std::string error;
    ASSERT_TRUE(rt::AssetPack::load((fx.dir / "out" / "library.pack").string(), stage.library(), &error)) << error;
    // What the compiler made: the symbol always at 0.5, the drawing always at 0.25; the ring
    // is shown at two scales, so it has no second raster.
    struct Case { const char* drawing; double scale; bool made; };
    const Case cases[] = {{"ui/square", 0.5, true}, {"ui/dot", 0.25, true}, {"ui/square", 1, false},
                          {"ui/ring", 0.5, false}, {"ui/ring", 0.75, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drawing) + " at " + std::to_string(c.scale));
        const rt::Drawing* base = stage.library().drawing(c.drawing);
        ASSERT_TRUE(base);
        // A null result means that no raster was made for this scale, which is the expected answer
        // for the last three cases.
        const rt::Drawing* made = base->prescaledFor(c.scale);
        ASSERT_EQ(made != nullptr, c.made);
        if (!made) continue;
        EXPECT_NEAR(made->pixelScale(), c.scale, 1e-12);       // whole pixels of exactly that scale
        // The scaled width need not be a whole number of pixels, hence the tolerance.
        EXPECT_NEAR(made->srcWidth, base->srcWidth * c.scale, 1.5);
        EXPECT_LE(made->placement.x, base->placement.x + 1e-9);  // the same art, not cut
        // The right edge may fall short by at most one pixel of the smaller raster, which is
        // 1/scale in units of the art: 2 at 0.5 and 4 at 0.25.
        EXPECT_GE(made->placement.right(), base->placement.right() - 1 / c.scale);
    }

    auto home = stage.create("Home");
    ASSERT_TRUE(home);
    auto* mum = static_cast<rt::MovieClip*>(home->findByPath("oMum"));
    ASSERT_TRUE(mum && mum->numChildren() == 1);
    auto* square = static_cast<const rt::Shape*>(mum->getChildAt(0));
    // Ownership passes to the root, and home must not be used afterwards. The clips themselves do
    // not move, so mum and square stay valid, and from here the stage matrix of square includes
    // the whole chain of parents.
    stage.root().addChild(std::move(home));
    const rt::Drawing* base = stage.library().drawing("ui/square");
    const rt::Drawing* half = base->prescaledFor(0.5);
    ASSERT_TRUE(half);
    EXPECT_EQ(square->drawingFor(square->stageMatrix()), half);
    EXPECT_EQ(square->localBounds(), base->placement);                       // bounds as the art's own
    // The choice follows the matrix passed in, not the place of the shape on the stage.
    EXPECT_EQ(square->drawingFor(rt::Matrix{1, 0, 0, 1, 0, 0}), base);       // a snapshot at 1:1
    EXPECT_EQ(square->drawingFor(rt::Matrix{0.5, 0.01, 0, 0.5, 0, 0}), base);  // turned
    // Drawn texel to pixel: the checker columns come out unblended, two by two.
    stage.compositor().composeWhole(stage.root());
    const rt::Image& frame = stage.compositor().frame();
    // The square covers columns 90 to 110 on the stage, and stripe i falls on column 90 + i. The
    // loop stays clear of the outer columns, where the edge could mix with the background.
    for (int x = 91; x < 109; ++x) {
        SCOPED_TRACE(x);
        // Alpha is forced to full so that only the colour counts. Filtering two neighbouring
        // stripes would give a third colour and fail.
        const uint32_t p = frame.pixel(x, 100) | 0xFF000000u;
        EXPECT_TRUE(p == 0xFF336699u || p == 0xFFFFCC00u) << std::hex << p;
    }
    // Hits follow what is drawn; bounds in the stage are the art's own at 0.5.
    EXPECT_TRUE(square->hitsOwnDrawingAt({100.5, 100.5}));
    // The art ends at 110, so this point lies 1.5 pixels outside it.
    EXPECT_FALSE(square->hitsOwnDrawingAt({111.5, 100.5}));
    const rt::Rect b = square->stageBounds();
    // Computed from the placement of the original art, so rounding in the smaller raster must not
    // show in the bounds.
    EXPECT_DOUBLE_EQ(b.x, 100 + base->placement.x * 0.5);
    EXPECT_DOUBLE_EQ(b.width, base->placement.width * 0.5);

    // The same art at 1 elsewhere, and a tweened child, draw from the art itself.
    auto room = stage.create("Room");
    ASSERT_TRUE(room);
    EXPECT_EQ(static_cast<const rt::Shape*>(room->getChildAt(0))->artDrawing(), base);
}

TEST(LibraryCompiler, DamagedPacksAreRefusedWithTheFileNamed) {
    // Encodes a well-formed pack that lists a single page, so the page is the only thing that can
    // be wrong with it.
    auto withPage = [](const std::string& file) {
        rt::LibraryFile f;
        f.pages.push_back({file, 0, 0});
        return f.encode();
    };
    // Encodes a pack with one drawing and drops its last three bytes, so the data ends before the
    // reader has all it expects.
    auto cut = [] {
        rt::LibraryFile f;
        f.drawings.push_back({"x", -1, 0, 0, 0, 0, {}});
        std::vector<uint8_t> b = f.encode();
        b.resize(b.size() - 3);
        return b;
    };
    struct Case { const char* what; std::vector<uint8_t> bytes; const char* message; };
    const Case cases[] = {
        {"not a pack", {'{', '{', '{'}, "not an asset pack"},
        {"missing page", withPage("gone.png"), "atlas page gone.png cannot be read"},
        {"page outside folder", withPage("../x.png"), "is not a plain file name"},
        {"cut short", cut(), "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Library lib;
        std::string error;
        // The page reader finds nothing, whatever name it is given. The page named ../x.png must
        // still be refused for its name and not as unreadable. The last argument is the name that
        // the messages have to begin with.
        EXPECT_FALSE(rt::AssetPack::loadFromMemory(c.bytes, [](const std::string&) { return std::nullopt; }, lib, &error, "x.pack"));
        EXPECT_NE(error.find("x.pack: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(lib.symbolNames().empty());
    }
}

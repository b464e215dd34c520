// Drawing cost of the compositor, with art from the real asset pack, as multiples of one
// memcpy of the 800 x 600 frame, against pixman composing the same sprites where pixman is
// built in (the native program; the WebAssembly one has no reference).
//
//   sprite scenes  a full-stage background and sixty sprites: plain 1:1, faded (opacity 0.6),
//                  one large translucent layer, scaled (1.01), turned; and the busy scene
//                  (160 sprites, twelve of them turned and scaled, and a text)
//   screens        each screen of the game opened as the window manager opens it, at a fixed
//                  moment (two seconds in)
// For each: a whole frame, and a small change (one small sprite moved by a pixel). For the
// screens also one tick of the game with its drawing, and the game logic of one tick while
// the pointer moves (in microseconds).
//
// Usage: nest_render_bench [--pack DIR] [--json FILE] [--shots DIR] [--reps N] [--only SCENE]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Timing.h"
#include "app/HeadlessRunner.h"
#include "runtime/AssetPack.h"
#include "runtime/Compositor.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "shell/Main.h"
#include "state/DataGame.h"

#ifdef NEST_BENCH_PIXMAN
#include "PixmanReference.h"
#endif

namespace {

struct Options {
    std::string pack = NEST_BINARY_DIR "/assets";
    std::string json;
    std::string shots;
    std::string only;                        // one scene by name (for a profiler), else all
    int reps = 31;
};

struct Figures {
    std::string name;
    double wholeNs = 0, smallNs = 0, wholeMemcpy = 0, smallMemcpy = 0;
    double idleUs = 0;                       // a compose with nothing changed
    double oursOverPixman = -1;              // sprite scenes, when pixman is built in
    double tickMemcpy = -1, logicUs = -1;    // screens
};

bench::FrameCopy g_copy;

// Whole frame and small change of a tree, timed against the frame copy.
void measureCompose(rt::MovieClip& root, rt::DisplayObject* mover, int reps, Figures& f) {
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    comp.composeWhole(root);
    auto whole = [&] {
        comp.composeWhole(root);
        bench::keep(comp.frame().pixels.data());
    };
    bench::warmUp(whole);
    std::vector<double> wholeNs, copyNs;
    f.wholeMemcpy = bench::pairedRatio(whole, [&] { return g_copy.ns(); }, reps);
    for (int k = 0; k < reps; ++k) wholeNs.push_back(bench::timeNs(whole));
    f.wholeNs = bench::median(wholeNs);
    std::vector<double> idle;
    for (int k = 0; k < reps * 3; ++k)
        idle.push_back(bench::timeNs([&] {
            comp.compose(root);
            bench::keep(comp.frame().pixels.data());
        }) / 1000.0);
    f.idleUs = bench::median(idle);
    if (!mover) return;
    comp.composeWhole(root);
    const double x0 = mover->x();
    int step = 0;
    auto small = [&] {
        mover->setX(x0 + double(++step % 2));
        comp.compose(root);
        bench::keep(comp.frame().pixels.data());
    };
    bench::warmUp(small, 100e6);
    f.smallMemcpy = bench::pairedRatio(small, [&] { return g_copy.ns(); }, reps * 3);
    std::vector<double> smallNs;
    for (int k = 0; k < reps * 3; ++k) smallNs.push_back(bench::timeNs(small));
    f.smallNs = bench::median(smallNs);
    mover->setX(x0);
}

// ---- sprite scenes ------------------------------------------------------------------

enum class SpriteLook { Plain, Faded, Translucent, Scaled, Turned, Busy };

struct SpriteScene {
    rt::Stage stage;
    rt::DisplayObject* mover = nullptr;
    bool opaqueBackground = true;            // an opaque 1:1 layer hides the background colour

    SpriteScene(const std::string& pack, SpriteLook look) {
        std::string error;
        if (!rt::AssetPack::load(pack + "/library.pack", stage.library(), &error)) {
            std::fprintf(stderr, "nest_render_bench: %s\n", error.c_str());
            std::exit(1);
        }
        rt::Library& lib = stage.library();
        auto* back = stage.root().addChild(std::make_unique<rt::Shape>(lib.drawing("test/grid")));
        if (look == SpriteLook::Translucent) {
            stage.root().addChild(std::make_unique<rt::Shape>(lib.drawing("popups/dim")));
        } else {
            const char* art[] = {"test/face[testskin=1]", "test/face[testskin=4]", "fx/star", "test/ball", "ui/sound_on", "test/square"};
            int count = look == SpriteLook::Busy ? 160 : 60;
            for (int i = 0; i < count; ++i) {
                auto* s = stage.root().addChild(std::make_unique<rt::Shape>(lib.drawing(art[i % 6])));
                s->setPosition(40 + (i * 53) % 740, 40 + (i * 37) % 520);
                if (look == SpriteLook::Faded) s->setAlpha(0.6);
                if (look == SpriteLook::Busy && i % 9 == 0) s->setAlpha(0.6);
                if (look == SpriteLook::Scaled) s->setScale(1.01);
                if (look == SpriteLook::Turned) s->setRotation(13 * (i % 7 + 1));
            }
        }
        if (look == SpriteLook::Scaled) {
            back->setScale(1.01);
            opaqueBackground = false;
        }
        if (look == SpriteLook::Busy) {
            for (int i = 0; i < 12; ++i) {
                auto* s = stage.root().addChild(std::make_unique<rt::Shape>(lib.drawing("test/square")));
                s->setPosition(60 + i * 60, 300);
                s->setRotation(i * 13);
                s->setScale(0.8 + 0.05 * i);
            }
            rt::TextStyle style;
            style.size = 24;
            style.width = 300;
            style.height = 32;
            auto* t = stage.root().addChild(std::make_unique<rt::TextField>(style));
            static_cast<rt::TextField*>(t)->setText("Skor 1234567890");
            t->setPosition(20, 20);
        }
        mover = stage.root().addChild(std::make_unique<rt::Shape>(lib.drawing("test/ball")));
        mover->setPosition(400, 300);
    }
};

Figures spriteScene(const Options& o, const char* name, SpriteLook look) {
    SpriteScene scene(o.pack, look);
    Figures f;
    f.name = name;
#ifdef NEST_BENCH_PIXMAN
    if (look != SpriteLook::Busy) {
        bench::PixmanReference ref(rt::Stage::Width, rt::Stage::Height);
        ref.load(scene.stage.root(), !scene.opaqueBackground);
        rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
        comp.setKeepsRasters(false);  // the pixel paths against pixman's, not copies of kept rasters
        comp.composeWhole(scene.stage.root());
        ref.compose();
        f.oursOverPixman = bench::pairedRatio(
            [&] {
                comp.composeWhole(scene.stage.root());
                bench::keep(comp.frame().pixels.data());
            },
            [&] { return bench::timeNs([&] { ref.compose(); bench::keep(ref.pixels()); }); }, o.reps * 2);
    }
#endif
    measureCompose(scene.stage.root(), scene.mover, o.reps, f);
    return f;
}

// ---- screens ------------------------------------------------------------------------

const char* const kScreens[] = {"MainMenu", "Task", "GameStep1", "GameStep2", "GameStep3", "GameStep4", "Ending", "Bestiary"};

// A look for every field the photo and the steps show.
void setFamily() {
    DataGame::GENDERANAK = "GIRL";
    DataGame::FRAMEDADSKIN = 3;
    DataGame::FRAMEDADHAIR = 2;
    DataGame::FRAMEDADHAIRCOLOR = 4;
    DataGame::FRAMEDADEYE = 5;
    DataGame::FRAMEDADBAJU = 2;
    DataGame::FRAMEMOMSKIN = 1;
    DataGame::FRAMEMOMHAIR = 3;
    DataGame::FRAMEMOMHAIRCOLOR = 6;
    DataGame::FRAMEMOMEYE = 7;
    DataGame::FRAMEMOMBAJU = 3;
    DataGame::FRAMECHILDSKIN = 4;
    DataGame::FRAMECHILDHAIR = 2;
    DataGame::FRAMECHILDHAIRCOLOR = 8;
    DataGame::FRAMECHILDEYE = 3;
    DataGame::FRAMEBEDONG1 = 2;
    DataGame::FRAMEPITA1 = 3;
    DataGame::FRAMETOPI1 = 4;
}

// A small drawn object of the window to move: the mute button where there is one.
rt::DisplayObject* smallObject(rt::MovieClip& window) {
    if (rt::DisplayObject* o = window.findByPath("oSound")) return o;
    return window.numChildren() ? window.getChildAt(window.numChildren() - 1) : nullptr;
}

std::vector<Figures> screens(const Options& o) {
    std::vector<Figures> out;
    HeadlessRunner::Options ro;
    ro.assetDir = o.pack;
    HeadlessRunner runner(ro);
    std::string error;
    if (!runner.start(&error)) {
        std::fprintf(stderr, "nest_render_bench: %s\n", error.c_str());
        std::exit(1);
    }
    runner.ticks(2);
    Main* main = runner.session().main();
    rt::Stage& stage = runner.session().stage();
    std::string live = "Preloader";
    for (const char* name : kScreens) {
        if (!o.only.empty() && o.only != name) continue;
        main->KillWindow(live);
        // Each screen meets the same family: the step before may have dressed them otherwise.
        setFamily();
        main->ShowWindow(name);
        main->state = Main::State::STATE_GAME;
        live = name;
        runner.ticks(60);
        rt::MovieClip* w = main->window(name);
        if (!w) {
            std::fprintf(stderr, "nest_render_bench: the window %s did not open\n", name);
            std::exit(1);
        }
        if (!o.shots.empty() && !runner.writeShot(o.shots + "/" + name + ".png", &error))
            std::fprintf(stderr, "nest_render_bench: %s\n", error.c_str());
        Figures f;
        f.name = name;
        measureCompose(stage.root(), smallObject(*w), o.reps, f);
        // One tick of the game with its drawing.
        f.tickMemcpy = bench::pairedRatio([&] { runner.ticks(1); }, [&] { return g_copy.ns(); }, o.reps);
        // The game logic of a tick while the pointer sweeps the lower half of the stage.
        stage.setDrawEnabled(false);
        std::vector<double> logic;
        for (int k = 0; k < o.reps * 3; ++k) {
            stage.pointerMove(100 + (k * 37) % 600, 350 + (k * 23) % 200);
            logic.push_back(bench::timeNs([&] { runner.ticks(1); }) / 1000.0);
        }
        stage.setDrawEnabled(true);
        f.logicUs = bench::median(logic);
        out.push_back(f);
    }
    return out;
}

nlohmann::json toJson(const Figures& f) {
    nlohmann::json j{{"name", f.name}, {"whole_frame_memcpy", f.wholeMemcpy}, {"small_change_memcpy", f.smallMemcpy},
                     {"whole_frame_us", f.wholeNs / 1000.0}, {"small_change_us", f.smallNs / 1000.0},
                     {"idle_us", f.idleUs}};
    if (f.oursOverPixman >= 0) j["ours_over_pixman"] = f.oursOverPixman;
    if (f.tickMemcpy >= 0) j["tick_memcpy"] = f.tickMemcpy;
    if (f.logicUs >= 0) j["logic_us"] = f.logicUs;
    return j;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "nest_render_bench: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--pack") o.pack = value();
        else if (a == "--json") o.json = value();
        else if (a == "--shots") o.shots = value();
        else if (a == "--only") o.only = value();
        else if (a == "--reps") o.reps = std::max(3, std::atoi(value().c_str()));
        else {
            std::fprintf(stderr, "usage: nest_render_bench [--pack DIR] [--json FILE] [--shots DIR] [--reps N] [--only SCENE]\n");
            return 2;
        }
    }
    const std::pair<const char*, SpriteLook> looks[] = {
        {"plain", SpriteLook::Plain},   {"faded", SpriteLook::Faded},     {"translucent", SpriteLook::Translucent},
        {"scaled", SpriteLook::Scaled}, {"rotated", SpriteLook::Turned}, {"busy", SpriteLook::Busy},
    };
    std::vector<Figures> sprites, real;
    for (const auto& [name, look] : looks)
        if (o.only.empty() || o.only == name) sprites.push_back(spriteScene(o, name, look));
    if (o.only.empty() || std::find(std::begin(kScreens), std::end(kScreens), o.only) != std::end(kScreens)) real = screens(o);

    std::printf("%-12s %10s %10s %10s %10s %8s %8s %9s %9s\n", "scene", "whole", "small", "whole us", "small us", "idle us",
                "/pixman", "tick", "logic us");
    for (const auto* list : {&sprites, &real})
        for (const Figures& f : *list) {
            std::printf("%-12s %10.2f %10.3f %10.1f %10.2f %8.2f", f.name.c_str(), f.wholeMemcpy, f.smallMemcpy, f.wholeNs / 1000,
                        f.smallNs / 1000, f.idleUs);
            if (f.oursOverPixman >= 0) std::printf(" %8.2f", f.oursOverPixman);
            else std::printf(" %8s", "-");
            if (f.tickMemcpy >= 0) std::printf(" %9.2f %9.1f", f.tickMemcpy, f.logicUs);
            std::printf("\n");
        }
    std::printf("(whole, small, tick: multiples of one memcpy of the frame; /pixman: our whole frame over pixman's)\n");
    if (!o.json.empty()) {
        nlohmann::json j;
        j["sprites"] = nlohmann::json::array();
        j["screens"] = nlohmann::json::array();
        for (const Figures& f : sprites) j["sprites"].push_back(toJson(f));
        for (const Figures& f : real) j["screens"].push_back(toJson(f));
        std::ofstream(o.json) << j.dump(2) << "\n";
    }
    return 0;
}

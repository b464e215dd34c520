// Cost of composing the stage, as a ratio (x_memcpy) to one memcpy of the 800 x 600 frame
// buffer, with art from the real asset pack: a full-stage background, sprites at 1:1 (every
// ninth at 60% opacity), some turned and scaled, and a text field.
//   Screen: a game screen: 60 sprites (about one stage of sprite area), 4 turned.
//   Busy:   160 sprites (over two stages of sprite area), 12 turned: a worst case.
//   Whole: a whole-frame compose (target: within 10 memcpy).
//   SmallMove: a frame in which only one small clip moves (target: within 1 memcpy).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>
#include <algorithm>

#include "runtime/AssetPack.h"
#include "runtime/Compositor.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

struct Scene {
    rt::Stage stage;
    rt::DisplayObject* mover = nullptr;

    Scene(int spriteCount, int turnedCount) {
        std::string error;
        if (!rt::AssetPack::load(std::string(NEST_BINARY_DIR) + "/assets/library.pack", stage.library(), &error)) {
            std::fprintf(stderr, "ComposeBench: %s\n", error.c_str());
            std::exit(1);
        }
        rt::Library& lib = stage.library();
        stage.root().addChild(std::make_unique<rt::Shape>(lib.drawing("test/grid")));
        const char* sprites[] = {"test/face[testskin=1]", "test/face[testskin=4]", "fx/star", "test/ball", "ui/sound_on", "test/square"};
        for (int i = 0; i < spriteCount; ++i) {
            auto* s = stage.root().addChild(std::make_unique<rt::Shape>(lib.drawing(sprites[i % 6])));
            s->setPosition(40 + (i * 53) % 740, 40 + (i * 37) % 520);
            if (i % 9 == 0) s->setAlpha(0.6);
        }
        for (int i = 0; i < turnedCount; ++i) {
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
        mover = stage.root().addChild(std::make_unique<rt::Shape>(lib.drawing("test/ball")));
        mover->setPosition(400, 300);

    }
};

// The yardstick: one copy of the frame buffer, the median of many, measured right after
// the frames it is compared with, so both see the same machine.
double memcpyNs() {
    static std::vector<uint32_t> a(800 * 600, 1), b(800 * 600, 2);
    std::vector<double> t;
    for (int k = 0; k < 101; ++k) {
        auto t0 = std::chrono::steady_clock::now();
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        t.push_back(double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count()));
    }
    std::nth_element(t.begin(), t.begin() + 50, t.end());
    return t[50];
}

// One scene at a time: the stage of the one before must be gone first.
Scene& scene(int which) {
    static std::unique_ptr<Scene> s;
    static int made = -1;
    if (made != which) {
        s.reset();
        s = which == 0 ? std::make_unique<Scene>(60, 4) : std::make_unique<Scene>(160, 12);
        made = which;
    }
    return *s;
}

void report(benchmark::State& state, double totalNs) {
    double perFrame = totalNs / double(state.iterations());
    double copy = memcpyNs();
    state.counters["memcpy_ns"] = copy;
    state.counters["x_memcpy"] = perFrame / copy;
}

void BM_ComposeWhole(benchmark::State& state) {
    Scene& s = scene(int(state.range(0)));
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        comp.composeWhole(s.stage.root());
        benchmark::DoNotOptimize(comp.frame().pixels.data());
        total += double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
    }
    report(state, total);
}
BENCHMARK(BM_ComposeWhole)->ArgName("busy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ComposeSmallMove(benchmark::State& state) {
    Scene& s = scene(int(state.range(0)));
    rt::Compositor comp(rt::Stage::Width, rt::Stage::Height);
    comp.composeWhole(s.stage.root());
    double total = 0;
    int step = 0;
    for (auto _ : state) {
        s.mover->setPosition(400 + (step % 40), 300);
        ++step;
        auto t0 = std::chrono::steady_clock::now();
        comp.compose(s.stage.root());
        benchmark::DoNotOptimize(comp.frame().pixels.data());
        total += double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
    }
    report(state, total);
}
BENCHMARK(BM_ComposeSmallMove)->ArgName("busy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

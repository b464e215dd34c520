// A headless runner on the real asset pack for the tests of the start-up screens and the
// task list, with pointer helpers and the sounds those screens play. A missing pack or a
// pack without the screens fails the test at once (an ASSERT anywhere ends the test: see
// FatalFailures.cpp).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "platform/headless/HeadlessAudio.h"
#include "runtime/MovieClip.h"
#include "values/SoundData.h"
#include "shell/Main.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"

struct PackScreens : ::testing::Test {
    std::unique_ptr<HeadlessRunner> runner;

    // saveDir "" keeps the record in memory.
    void startGame(const std::string& saveDir = "") {
        runner.reset();  // one stage at a time: the old one must go before the new one is made
        DataGame::reset();
        SoundGame::reset();
        runner = std::make_unique<HeadlessRunner>(HeadlessRunner::Options{saveDir, NEST_BINARY_DIR "/assets", "", 1});
        std::string error;
        ASSERT_TRUE(runner->start(&error)) << error;
        // A pack without the screens is a broken build, never a reason to pass.
        ASSERT_TRUE(stage().library().symbol("Task")) << "the asset pack in " NEST_BINARY_DIR "/assets holds no screens";
        // The screens' sounds, in case the sound bank is not built: short silent clips.
        for (const char* name : {"click.wav", "chooseagame.wav", "bgm.wav", "clickPlay.wav"})
            if (!stage().library().sound(name)) {
                auto d = std::make_shared<rt::SoundData>();
                d->name = name;
                d->samples.assign(44100 / 5, 0);  // 200 ms
                stage().library().addSound(d);
            }
    }
    void TearDown() override {
        runner.reset();
        SoundGame::reset();
        DataGame::reset();
    }

    rt::Stage& stage() { return runner->session().stage(); }
    Main& main() { return *runner->session().main(); }
    rt::HeadlessAudio& audio() { return *static_cast<rt::HeadlessAudio*>(stage().platform().audio); }
    rt::MovieClip* clip(const std::string& path) { return dynamic_cast<rt::MovieClip*>(runner->find(path)); }
    int frameOf(const std::string& path) {
        rt::MovieClip* c = clip(path);
        return c ? c->currentFrame() : -1;
    }
    void ticks(int n) { runner->ticks(n); }
    void line(const std::string& l) {
        std::string error;
        ASSERT_TRUE(runner->runLine(l, &error)) << l << ": " << error;
    }
    // Pointer over the object at PATH (where it is hit), dispatched in one tick.
    void pointAt(const std::string& path) {
        auto p = runner->hitPoint(runner->find(path));
        ASSERT_TRUE(p) << path << " cannot be hit";
        stage().pointerMove(p->x, p->y);
        ticks(1);
    }
    void pointAway() {
        stage().pointerMove(799, 1);
        ticks(1);
    }
    void press(const std::string& path) {
        auto p = runner->hitPoint(runner->find(path));
        ASSERT_TRUE(p) << path << " cannot be hit";
        stage().pointerMove(p->x, p->y);
        stage().pointerDown(p->x, p->y);
        stage().pointerUp(p->x, p->y);
        ticks(1);
    }
    // The player's road: the loading screen and its Play, then the title screen.
    void toTitle() {
        line("until Preloader.bPlay 400");
        line("tick 60");
        line("click Preloader.bPlay");
        line("until MainMenu 60");
    }
    // The title's Play and the fade: the task list.
    void titleToTaskList() {
        line("click MainMenu.bPlay");
        line("tick 31");
    }
    void toTaskList() {
        toTitle();
        titleToTaskList();
    }
    // The pointer goes down where the object at PATH is hit, and stays down (a tool taken up).
    void pressDown(const std::string& path) {
        auto p = runner->hitPoint(runner->find(path));
        ASSERT_TRUE(p) << path << " cannot be hit";
        stage().pointerMove(p->x, p->y);
        stage().pointerDown(p->x, p->y);
        ticks(1);
    }
    // The pointer comes up where it is.
    void releaseHere() {
        rt::Point p = stage().pointer();
        stage().pointerUp(p.x, p.y);
        ticks(1);
    }
    std::vector<std::string> started() {
        std::vector<std::string> out;
        for (auto& r : audio().started()) out.push_back(r.asset);
        return out;
    }
    int count(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }
};

// A child of a dumped window tree by its path (the window's name, then instance names
// joined by dots), or nullptr.
inline const nlohmann::json* dumpedNode(const nlohmann::json& dump, const std::string& path) {
    size_t dot = path.find('.');
    for (const auto& w : dump["windows"]) {
        if (w["name"] != path.substr(0, dot)) continue;
        const nlohmann::json* n = &w["tree"];
        while (dot != std::string::npos) {
            size_t next = path.find('.', dot + 1);
            std::string part = path.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
            const nlohmann::json* found = nullptr;
            for (const auto& c : (*n)["children"])
                if (c["name"] == part) found = &c;
            if (!found) return nullptr;
            n = found;
            dot = next;
        }
        return n;
    }
    return nullptr;
}

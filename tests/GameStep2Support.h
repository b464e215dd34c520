// The pregnancy care step on the real asset pack: entering it straight away (or from the task
// list), pressing its tools and box buttons, waiting for the mother, and the sounds it plays.
#pragma once
#include <string>
#include <vector>

#include "StartupScreensTestSupport.h"
#include "runtime/LocalStore.h"
#include "runtime/TextField.h"
#include "steps/GameStep2.h"

struct PregnancyCare : PackScreens {
    static inline const std::string S = "GameStep2.";
    static inline const std::string MEALS = "GameStep2.oPopUp.oBox.oBox2.";
    static inline const std::string JUICE = "GameStep2.oPopUp.oBox.oBox3.";
    static inline const std::string MUSIC = "GameStep2.oPopUp.oBox.oBox1.";

    // The step as the window manager shows it in a game state, the mother in her idle loop;
    // one game per test, the window made anew each time. Nothing here looks at pixels, and
    // drawing every frame is most of the time under the sanitizers: the scenario draws.
    void enter(bool locked = true) {
        if (!runner) startGame();
        stage().setDrawEnabled(false);
        DataGame::SONestmum2->data()["lock"] = locked;
        for (const char* w : {"Preloader", "Task", "GameStep2"}) main().KillWindow(w);
        ticks(1);
        main().ShowWindow("GameStep2");
        main().state = Main::State::STATE_GAME;
        ASSERT_TRUE(step());
        untilIdle();
        audio().clearLog();
    }
    GameStep2* step() { return GameStep2::GetInstance(); }
    rt::MovieClip* mom() { return clip(S + "oMom"); }
    std::string momLabel() { return mom() ? mom()->currentLabel() : std::string("-"); }
    bool ticked(int n) {
        rt::MovieClip* t = clip(S + "oCentang" + std::to_string(n));
        return t && t->visible();
    }
    int bar() { return frameOf(S + "oBar"); }
    int juiceFrame() { return frameOf(JUICE.substr(0, JUICE.size() - 1)); }
    std::string text(const std::string& path) {
        auto* t = dynamic_cast<rt::TextField*>(runner->find(path));
        return t ? t->text() : std::string("-");
    }
    void untilIdle(int most = 400) {
        for (int i = 0; i < most && momLabel() != "idle"; ++i) ticks(1);
        ASSERT_EQ(momLabel(), "idle");
    }
    void tool(int n) { press(S + "oTool" + std::to_string(n)); }
    void openBox(int n) {
        tool(n);
        ticks(5);   // the popup has opened
    }
    // Five meals (or any number), each once the mother is idle again.
    void eat(const std::vector<int>& meals) {
        for (int m : meals) {
            untilIdle();
            press(MEALS + "oMakan" + std::to_string(m));
        }
    }
    void setRecipe(int a, int b, int c) {
        int fruits[] = {a, b, c};
        for (int slot = 1; slot <= 3; ++slot) clip(JUICE + "oMix" + std::to_string(slot))->gotoAndStop(fruits[slot - 1]);
    }
    void fruit(int n) { press(JUICE + "oBuah" + std::to_string(n)); }
    // From an open juice box with its recipe: the three fruits, the milk, the start button, up
    // to the ready juice on frame 160.
    void makeJuice(int a, int b, int c) {
        setRecipe(a, b, c);
        fruit(a);
        fruit(b);
        fruit(c);
        for (int i = 0; i < 40 && juiceFrame() != 32; ++i) ticks(1);
        ASSERT_EQ(juiceFrame(), 32);
        press(JUICE + "oCol4");
        for (int i = 0; i < 60 && juiceFrame() < 59; ++i) ticks(1);
        ticks(3);
        press(JUICE + "oCol5");
        for (int i = 0; i < 120 && juiceFrame() != 160; ++i) ticks(1);
        ASSERT_EQ(juiceFrame(), 160);
    }
    // The assets started since the log was last cleared.
    std::vector<std::string> sounds() { return started(); }
};

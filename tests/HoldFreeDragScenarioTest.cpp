// Hold-free drags played as a player would: the bath of step 4 with every tool picked up by
// a tap, rubbed with the button up and put down by a second tap, and again with the keys
// alone (Enter, the arrows, Enter), against the same bath played with the button held; and
// the scan of step 3 done with taps and moves only.
#include "StartupScreensTestSupport.h"

#include <algorithm>
#include <set>

#include "app/Settings.h"
#include "runtime/LocalStore.h"
#include "steps/GameStep3.h"
#include "steps/GameStep4.h"
#include "ui/DragCursor.h"
#include "ui/FocusRing.h"

namespace {

struct HoldFreeScenario : PackScreens {
    void TearDown() override {
        Settings::active().holdFreeDrag = false;
        ui::DragCursor::holdFree = false;
        PackScreens::TearDown();
    }
    void enter(const std::string& screen, const std::string& kind) {
        startGame();
        DataGame::SONestmum2->data()["lock"] = true;
        DataGame::GENDERANAK = kind;
        DataGame::FRAMECHILDBULUMATA = kind == "BOY" ? 2 : 1;
        main().KillWindow("Preloader");
        main().ShowWindow(screen);
        main().state = Main::State::STATE_GAME;
        ticks(31);
        audio().clearLog();
    }
    rt::Point centre(const std::string& path) {
        rt::DisplayObject* o = runner->find(path);
        EXPECT_TRUE(o) << path;
        if (!o) return {};
        rt::Rect b = o->stageBounds();
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    void move(rt::Point p) {
        if (m_holdFree) EXPECT_FALSE(stage().pointerIsDown()) << "a move with the button down";
        stage().pointerMove(p.x, p.y);
        ticks(1);
    }
    void tapHere() {
        rt::Point p = stage().pointer();
        stage().pointerDown(p.x, p.y);
        stage().pointerUp(p.x, p.y);
        ticks(1);
    }

    // The keys: Tab until the ring is on PATH; the arrows until the pointer is within half a
    // step of a point, or the tool has left the hand.
    void key(const std::string& name) {
        line("key " + name);
        ticks(1);
    }
    void ringOn(const std::string& path) {
        for (int i = 0; i < 60 && runner->dump()["focus"] != path; ++i) key("Tab");
        ASSERT_EQ(runner->dump()["focus"], path);
    }
    void carryTo(rt::Point p) {
        const double half = ui::FocusRing::CarryStep / 2;
        for (int i = 0; i < 200 && bath()->cursor(); ++i) {
            const rt::Point at = stage().pointer();
            if (at.x < p.x - half) key("Right");
            else if (at.x > p.x + half) key("Left");
            else if (at.y < p.y - half) key("Down");
            else if (at.y > p.y + half) key("Up");
            else return;
        }
    }
    void useToolByKeys(int tool, const std::vector<std::string>& targets, int moves) {
        ringOn("GameStep4.oBox.oTool" + std::to_string(tool));
        key("Enter");
        ASSERT_TRUE(bath() && bath()->cursor()) << "tool " << tool << " in the hand by Enter";
        rt::Rect hit = bath()->cursor()->findByPath("oHit")->stageBounds();
        const double dx = hit.x + hit.width / 2 - bath()->cursor()->x(), dy = hit.y + hit.height / 2 - bath()->cursor()->y();
        for (const std::string& t : targets) {
            rt::Point c = centre("GameStep4." + t);
            if (runner->find("GameStep4." + t)->stageBounds().isEmpty()) continue;   // a foam spot that has fallen
            carryTo({c.x - dx, c.y - dy});
            for (int i = 0; i < moves && bath()->cursor(); ++i) key(i % 2 ? "Left" : "Right");
        }
        if (bath()->cursor()) {
            key("Enter");
            EXPECT_FALSE(bath()->cursor()) << "tool " << tool << " put down by Enter";
        }
    }

    // Step 4: each tool taken from the tray, its hit area moved over each target.
    GameStep4* bath() { return GameStep4::GetInstance(); }
    void useTool(int tool, const std::vector<std::string>& targets, int moves) {
        if (m_keys) return useToolByKeys(tool, targets, moves);
        auto p = runner->hitPoint(runner->find("GameStep4.oBox.oTool" + std::to_string(tool)));
        ASSERT_TRUE(p) << "tool " << tool;
        move(*p);
        stage().pointerDown(p->x, p->y);
        if (m_holdFree) stage().pointerUp(p->x, p->y);
        ticks(1);
        ASSERT_TRUE(bath() && bath()->cursor()) << "tool " << tool << " in the hand, hold-free " << m_holdFree;
        rt::Rect hit = bath()->cursor()->findByPath("oHit")->stageBounds();
        const double dx = hit.x + hit.width / 2 - bath()->cursor()->x(), dy = hit.y + hit.height / 2 - bath()->cursor()->y();
        for (const std::string& t : targets) {
            rt::Point c = centre("GameStep4." + t);
            for (int i = 0; i < moves && bath()->cursor(); ++i) move({c.x - dx + (i % 2), c.y - dy});
        }
        if (!m_holdFree) {
            releaseHere();
        } else if (bath()->cursor()) {
            tapHere();
            EXPECT_FALSE(bath()->cursor()) << "tool " << tool << " put down by the second tap";
        }
    }
    std::vector<std::string> spots(const std::string& stem, int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i));
        return out;
    }
    // The bath to the swaddle cloth; what it leaves behind, and the sounds it played.
    nlohmann::json bathe(bool holdFree, bool keys = false) {
        m_keys = keys;
        m_holdFree = Settings::active().holdFreeDrag = holdFree;   // the game takes it up as it starts
        startGame();
        DataGame::STEPNOW = 4;
        DataGame::GENDERANAK = "GIRL";
        DataGame::FRAMECHILDBULUMATA = 1;
        toTaskList();
        line("click Task.oStep4");
        line("click Task.oPopUp.bPlayEmpat");
        line("until GameStep4.oBox 60");
        line("tick 31");
        audio().clearLog();
        const int A = DataGame::COUNTERALPHA;
        useTool(1, {"oAir"}, 6 * A);   // put down halfway: the count waits for the next pickup
        useTool(1, {"oAir"}, 12 * A);
        useTool(2, {"oAir"}, 12 * A);
        useTool(1, spots("oBusa.oBusa.oBusa", 13), A);
        ticks(12);
        useTool(3, {"oAir"}, 12 * A);
        ticks(12);
        useTool(4, spots("oSpotMinyak.oSpotO", 4), 1);
        ticks(20);
        useTool(5, {"oBaby.oSensor"}, 1);
        useTool(6, spots("oSpotBedak.oSpotB", 3), 1);
        ticks(20);
        line("click GameStep4.oBox.oTool7");
        ticks(23);
        GameStep4* s = bath();
        EXPECT_TRUE(s);
        if (!s) return {};
        std::vector<std::string> sounds = started();
        return {{"noTool", s->noTool},
                {"foam", s->jumlahBusa},
                {"oil", s->counterminyak},
                {"powder", s->Counterbedak},
                {"baby", frameOf("GameStep4.oBaby")},
                {"held", s->cursor() != nullptr},
                {"sounds", sounds}};
    }
    bool m_holdFree = false;
    bool m_keys = false;
};

TEST_F(HoldFreeScenario, TheBathByTapsEndsAsTheBathWithTheButtonHeld) {
    const nlohmann::json held = bathe(false);
    const nlohmann::json tapped = bathe(true);
    EXPECT_EQ(held["baby"], 128) << held.dump();   // swaddled: every tool did its task
    EXPECT_EQ(held["foam"], 13);
    EXPECT_EQ(tapped, held);
}

// The arrows take the tool along another path than the pointer (over the baby, who laughs,
// on its way to the water), so the sounds come in another order; the tasks, the tool
// presses and the kinds of sound are the same.
TEST_F(HoldFreeScenario, TheBathByKeysEndsAsTheBathWithTheButtonHeld) {
    nlohmann::json held = bathe(false);
    nlohmann::json keyed = bathe(false, true);
    auto count = [](const nlohmann::json& sounds, const std::string& s) { return std::count(sounds.begin(), sounds.end(), s); };
    auto kinds = [](const nlohmann::json& sounds) { return std::set<std::string>(sounds.begin(), sounds.end()); };
    for (const char* s : {"true.wav", "click.wav", "watera.wav"})
        EXPECT_EQ(count(keyed["sounds"], s), count(held["sounds"], s)) << s;
    EXPECT_EQ(kinds(keyed["sounds"]), kinds(held["sounds"]));
    keyed.erase("sounds");
    held.erase("sounds");
    EXPECT_EQ(held["baby"], 128) << held.dump();
    EXPECT_EQ(keyed, held);
}

// The scan's hand comes to the pointer with the cream and rubs with moves alone; taps on it
// while it rubs neither drop it nor count.
TEST_F(HoldFreeScenario, TheScanIsDoneWithTapsAndMovesOnly) {
    m_holdFree = Settings::active().holdFreeDrag = true;
    enter("GameStep3", "GIRL");
    auto idle = [this] {
        rt::MovieClip* mom = clip("GameStep3.oMom");
        rt::MovieClip* monitor = clip("GameStep3.oMonitor");
        return mom && mom->currentLabel() == "idle st3" && monitor && monitor->currentFrame() <= 2;
    };
    auto ticked = [this](int n) {
        rt::DisplayObject* o = runner->find("GameStep3.oCentang" + std::to_string(n));
        return o && o->visible();
    };
    for (int n = 1; n <= 4; ++n) {
        for (int i = 0; i < 600 && !idle(); ++i) ticks(1);
        ASSERT_TRUE(idle()) << "before task " << n;
        auto p = runner->hitPoint(runner->find("GameStep3.oTool" + std::to_string(n)));
        ASSERT_TRUE(p) << "tool " << n;
        move(*p);
        tapHere();
        if (n == 4) {
            for (int i = 0; i < 60 && !runner->find("GameStep3.oDragTangan"); ++i) ticks(1);
            ASSERT_TRUE(runner->find("GameStep3.oDragTangan")) << "the hand of the scan";
            const rt::Point belly = centre("GameStep3.oMom.oUsg");
            const int rubs = DataGame::COUNTERALPHA * 9;
            for (int i = 0; i < rubs; ++i) {
                if (i == rubs / 2) {
                    tapHere();
                    ASSERT_TRUE(runner->find("GameStep3.oDragTangan")) << "a tap kept the hand";
                }
                EXPECT_FALSE(ticked(4)) << "the scan ended early, at move " << i;
                move({belly.x + (i % 2 ? 6 : -6), belly.y});
            }
        }
        for (int i = 0; i < 200 && !ticked(n); ++i) ticks(1);
        ASSERT_TRUE(ticked(n)) << "task " << n;
    }
}

}  // namespace

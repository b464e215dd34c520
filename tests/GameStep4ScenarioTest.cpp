// The bath and dress step played from the task list through the headless runner's script
// lines, as a player would: a girl, a boy and twins bathed with every tool in its order,
// dressed (twins one after the other with the switch), and the win popup's next button to
// the family photo, which sees the outfits chosen. With NEST_SHOTS set to a folder, the
// scenario leaves a screenshot of every bath stage and of the dressed babies there.
#include "StartupScreensTestSupport.h"

#include <cstdlib>
#include <sstream>

#include "steps/GameStep4.h"

namespace {

// Plays the whole bath step by feeding script lines to the runner and reading the outcome from the
// clips and from DataGame. fromTaskList picks the child and opens the step, bathe works through
// the tools, dress picks the clothes and toThePhoto leaves by the win popup. They run in that
// order, since each starts on the screen that the one before it left. m_kind carries the child's
// kind into the screenshot names.
struct BathScenario : PackScreens {
    void fromTaskList(const std::string& kind) {
        startGame();
        DataGame::STEPNOW = 4;
        DataGame::GENDERANAK = kind;
        DataGame::FRAMECHILDBULUMATA = kind == "BOY" ? 2 : 1;   // as the birth leaves it
        DataGame::FRAMECHILDSKIN = kind == "BOY" ? 3 : kind == "GIRL" ? 1 : 4;
        DataGame::FRAMECHILDHAIR = kind == "BOY" ? 2 : kind == "GIRL" ? 3 : 1;
        DataGame::FRAMECHILDHAIRCOLOR = kind == "BOY" ? 5 : kind == "GIRL" ? 4 : 2;
        toTaskList();
        line("click Task.oStep4");
        line("click Task.oPopUp.bPlayEmpat");
        line("until GameStep4.oBox 60");
        line("tick 31");
        // A failed ASSERT returns from this helper only, not from the calling test, and m_kind
        // then stays empty.
        ASSERT_EQ(Main::stateName(main().state), std::string("STATE_GAME"));
        m_kind = kind;
    }
    static std::string xy(rt::Point p) {
        std::ostringstream s;
        s << p.x << " " << p.y;
        return s.str();
    }
    rt::Point centre(const std::string& path) {
        rt::DisplayObject* o = runner->find("GameStep4." + path);
        EXPECT_TRUE(o) << path;
        // The missing clip is already recorded as a failure; returning a default point avoids the
        // null dereference and lets the scenario go on.
        if (!o) return {};
        rt::Rect b = o->stageBounds();
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // Presses the tool, rubs its hit area over each target the given number of moves, and lets go.
    void useTool(int tool, const std::vector<std::string>& targets, int moves, const std::string& shotHolding = "") {
        auto p = runner->hitPoint(runner->find("GameStep4.oBox.oTool" + std::to_string(tool)));
        ASSERT_TRUE(p) << "tool " << tool;
        line("move " + xy(*p));
        line("press " + xy(*p));
        line("tick 1");
        GameStep4* s = GameStep4::GetInstance();
        ASSERT_TRUE(s && s->cursor()) << "tool " << tool << " in the hand";
        if (moves == 1 && !shotHolding.empty()) shot(shotHolding);
        // The centre of oHit lies away from the tool's origin, so the offset is measured once in
        // the hand and taken off every target. With an offset of (-30, 20) and a target centred on
        // (400, 300), the pointer goes to (430, 280) and oHit lands on the target.
        rt::Rect hit = s->cursor()->findByPath("oHit")->stageBounds();
        const double dx = hit.x + hit.width / 2 - s->cursor()->x(), dy = hit.y + hit.height / 2 - s->cursor()->y();
        for (const std::string& t : targets) {
            // Finishing a task takes the tool out of the hand, so the cursor may be gone before
            // all targets or moves are used up.
            if (!s->cursor()) break;
            rt::Point c = centre(t);
            for (int i = 0; i < moves && s->cursor(); ++i) {
                // The i % 2 shifts every other move by one pixel, because a tool held still counts
                // nothing.
                line("move " + xy({c.x - dx + (i % 2), c.y - dy}));
                line("tick 1");
                // Halfway through the rub: with 240 moves this is i = 120. A single-move tool has
                // its picture taken right after the pickup instead.
                if (moves > 1 && i == moves / 2 && !shotHolding.empty()) shot(shotHolding);
            }
        }
        // The button is still down from the press even if the task has already put the tool away.
        line("release " + xy(stage().pointer()));
        line("tick 1");
    }
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("NEST_SHOTS")) line(std::string("shot ") + dir + "/" + m_kind + "_" + name + ".png");
    }
    std::vector<std::string> spots(const std::string& stem, int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i));
        return out;
    }
    void bathe() {
        shot("1_start");
        // The water gains one frame per 20 moves, so 240 moves take it through 12 steps, from
        // frame 1 to 13.
        useTool(1, {"oAir"}, 240, "2_wetting");
        shot("2_wet");
        useTool(2, {"oAir"}, 240, "3_soaping");
        shot("3_soaped");
        // Each foam spot falls on its twentieth overlapping move. Neighbours may be rubbed along
        // with the target, so the shower can be finished before the thirteenth target.
        useTool(1, spots("oBusa.oBusa.oBusa", 13), 20, "4_rinsing");
        line("tick 12");
        shot("4_rinsed");
        useTool(3, {"oAir"}, 240, "5_drying");
        line("tick 12");
        shot("5_dry");
        useTool(4, spots("oSpotMinyak.oSpotO", 4), 1);
        line("tick 20");
        shot("6_oiled");
        useTool(5, {"oBaby.oSensor"}, 1, "6_diaper_in_hand");
        shot("6_diaper");
        useTool(6, spots("oSpotBedak.oSpotB", 3), 1);
        line("tick 20");
        shot("7_powdered");
        // Tool 7 is clicked, not rubbed. The swaddle takes seven updates, so the picture three
        // ticks later catches it under way and the next 20 ticks let the dressing tray open.
        line("click GameStep4.oBox.oTool7");
        line("tick 3");
        shot("8_swaddling");
        line("tick 20");
    }
    void dress(int bedong, int pita, int topi) {
        line("click GameStep4.oTabStage4.oBox.oBedong" + std::to_string(bedong));
        line("click GameStep4.oTabStage4.oTabb2");
        line("click GameStep4.oTabStage4.oBox.oPita" + std::to_string(pita));
        line("click GameStep4.oTabStage4.oTabb3");
        line("click GameStep4.oTabStage4.oBox.oTopi" + std::to_string(topi));
        // Back to the first tab, because dress starts by clicking an oBedong without choosing a
        // tab; the second twin's turn relies on it.
        line("click GameStep4.oTabStage4.oTabb1");
    }
    void toThePhoto() {
        line("click GameStep4.oDone");
        line("tick 15");
        shot("9_win");
        line("click GameStep4.windowWin.bNextGame");
        line("until Ending 60");
        line("tick 40");
        EXPECT_FALSE(GameStep4::GetInstance());
        EXPECT_EQ(DataGame::STEPNOW, 4);
        EXPECT_TRUE(runner->find("Ending"));
    }
    std::string m_kind;
};

}  // namespace

TEST_F(BathScenario, AGirlIsBathedAndDressedInSetOne) {
    fromTaskList("GIRL");
    bathe();
    EXPECT_EQ(clip("GameStep4.oBaby")->currentFrame(), 128);
    dress(2, 3, 4);
    shot("dressed");
    EXPECT_EQ(clip("GameStep4.oBaby.oBedong")->currentFrame(), 2);
    toThePhoto();
    EXPECT_EQ(DataGame::FRAMEBEDONG1, 2);
    EXPECT_EQ(DataGame::FRAMEPITA1, 3);
    EXPECT_EQ(DataGame::FRAMETOPI1, 4);
    // Set two belongs to the other child and must keep its starting value of 1.
    EXPECT_EQ(DataGame::FRAMEBEDONG2, 1);
}

TEST_F(BathScenario, ABoyIsBathedAndDressedInSetTwo) {
    fromTaskList("BOY");
    bathe();
    EXPECT_EQ(clip("GameStep4.oBaby.oSensor"), nullptr);   // swaddled: the diaper is under the cloth
    dress(4, 2, 1);
    shot("dressed");
    toThePhoto();
    EXPECT_EQ(DataGame::FRAMEBEDONG2, 4);
    EXPECT_EQ(DataGame::FRAMEPITA2, 2);
    EXPECT_EQ(DataGame::FRAMETOPI2, 1);
    EXPECT_EQ(DataGame::FRAMEBEDONG1, 1);
}

TEST_F(BathScenario, TwinsAreDressedOneAfterTheOther) {
    fromTaskList("TWIN");
    bathe();
    dress(3, 1, 2);
    shot("dressed_first");
    // The switch turns FRAMECHILDBULUMATA from 1 to 2, which sends the next choices to set two and
    // leaves the first twin's 3, 1, 2 in set one.
    line("click GameStep4.bGantiBayi");
    line("tick 2");
    EXPECT_EQ(DataGame::FRAMECHILDBULUMATA, 2);
    dress(4, 4, 3);
    shot("dressed_second");
    toThePhoto();
    EXPECT_EQ(DataGame::FRAMEBEDONG1, 3);
    EXPECT_EQ(DataGame::FRAMEPITA1, 1);
    EXPECT_EQ(DataGame::FRAMETOPI1, 2);
    EXPECT_EQ(DataGame::FRAMEBEDONG2, 4);
    EXPECT_EQ(DataGame::FRAMEPITA2, 4);
    EXPECT_EQ(DataGame::FRAMETOPI2, 3);
}

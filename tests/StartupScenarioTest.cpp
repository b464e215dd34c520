// Scenarios played like a player, through the headless runner's script lines: from the
// loading screen to the task list and into step 1, on a fresh save and on an unlocked one.
// A failing scenario replays with build/nestmum2 --headless --script and the same lines.
#include "StartupScreensTestSupport.h"

#include <filesystem>
#include <fstream>

#include "runtime/LocalStore.h"

namespace fs = std::filesystem;

namespace {

struct StartupScenario : PackScreens {
    fs::path saveDir;
    void SetUp() override {
        saveDir = fs::temp_directory_path() / ("nestmum2-startup-" + std::to_string(::getpid()));
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
    }
    void TearDown() override {
        PackScreens::TearDown();
        fs::remove_all(saveDir);
    }
    // One line of what the player sees: the state, the windows, and the frames of the
    // named clips ("-" for a clip that is not there, "h" after a hidden one).
    std::string look(const std::vector<std::string>& paths) {
        nlohmann::json d = runner->dump();
        std::string s = d["state"].get<std::string>() + " |";
        for (const auto& w : d["windows"]) s += " " + w["name"].get<std::string>();
        s += " |";
        for (const std::string& p : paths) {
            const nlohmann::json* n = dumpedNode(d, p);
            s += " " + (n ? std::to_string((*n)["frame"].get<int>()) + ((*n)["visible"].get<bool>() ? "" : "h") : "-");
        }
        return s;
    }
    std::vector<std::string> soundsStarted() {
        std::vector<std::string> out;
        const nlohmann::json d = runner->dump();  // held: a range over a temporary's member would dangle
        for (const auto& e : d["sounds"])
            out.push_back(e["registry"].get<std::string>() + " " + e["id"].get<std::string>() + " " + e["asset"].get<std::string>());
        return out;
    }
};

const std::vector<std::string> kTaskClips{"Task.oStep1", "Task.oStep2", "Task.oStep3", "Task.oStep4",
                                          "Task.oPopUp", "Task.oAlbum", "Task.oComplete"};

}  // namespace

TEST_F(StartupScenario, FromTheLoadingScreenToStepOneByClicking) {
    startGame(saveDir.string());
    std::vector<std::string> seen;
    line("until Preloader.bPlay 400");
    line("tick 60");
    seen.push_back(look({"Preloader"}));
    line("click Preloader.bPlay");
    line("tick 10");
    seen.push_back(look({}));
    std::vector<std::string> sounds = soundsStarted();
    line("click MainMenu.bPlay");
    line("tick 31");
    seen.push_back(look(kTaskClips));
    line("click Task.oStep1");
    seen.push_back(look(kTaskClips));
    line("click Task.oPopUp.bPlaySatu");
    line("tick 31");
    seen.push_back(look({}));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "STATE_PRELOADER | Preloader | 321",   // in the Play loop
                        "STATE_PRELOADER | MainMenu |",
                        "STATE_MENU | Task | 2 1 1 1 1 1 1h",
                        "STATE_MENU | Task | 3 1 1 1 2 1 1h",
                        "STATE_GAME | GameStep1 |",
                    }));
    EXPECT_EQ(sounds, (std::vector<std::string>{"BGM SOUNDSONG bgm.wav", "SFX PLAYBEGIN clickPlay.wav"}));
    // The title screen's LOAD wrote the record to disk with its six keys.
    std::ifstream in(saveDir / "Nestmum2SO.json");
    ASSERT_TRUE(in);
    nlohmann::json onDisk = nlohmann::json::parse(in, nullptr, false);
    for (const char* key : {"lock", "arrDressDad", "arrDressMom", "arrDressChild1", "arrDressChild2", "genderChildren"})
        EXPECT_TRUE(onDisk.contains(key)) << key;
    EXPECT_EQ(onDisk.value("lock", false), true);
}

TEST_F(StartupScenario, AnUnlockedRecordOpensTheReplayLayoutAndTheAlbum) {
    {   // an earlier run finished the game: the record on disk holds lock false
        startGame(saveDir.string());
        DataGame::SONestmum2->data()["lock"] = false;
        ASSERT_TRUE(DataGame::SONestmum2->flush());
    }
    startGame(saveDir.string());
    line("until Preloader.bPlay 400");
    line("tick 60");
    line("click Preloader.bPlay");
    line("tick 10");
    line("click MainMenu.bPlay");
    line("tick 31");
    EXPECT_EQ(look(kTaskClips), "STATE_MENU | Task | 2 2 2 1 1 2 1");  // step 4 closed after a restart
    std::vector<std::string> sounds = soundsStarted();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SFX SOUNDCHOOSEAGAME chooseagame.wav"), 1);
    line("click Task.oStep2");
    EXPECT_EQ(look(kTaskClips), "STATE_MENU | Task | 2 3 2 1 3 2 1");
    line("click Task.oAlbum");
    line("tick 31");
    EXPECT_EQ(look({}), "STATE_GAME | Bestiary |");
}

TEST_F(StartupScenario, TheMuteButtonSilencesTheGameFromScreenToScreen) {
    startGame(saveDir.string());
    toTitle();
    line("tick 2");
    line("move 40 540");  // over the title's mute button
    std::vector<std::string> seen;
    auto state = [&] {
        nlohmann::json d = runner->dump();
        const nlohmann::json* button = dumpedNode(d, d["windows"][0]["name"].get<std::string>() + ".oSound");
        return (button ? std::to_string((*button)["frame"].get<int>()) : std::string("-")) + (d["muted"].get<bool>() ? " muted" : " sound") +
               " " + d["cursor"].get<std::string>();
    };
    line("tick 1");
    seen.push_back(state());
    line("click MainMenu.oSound");
    seen.push_back(state());
    line("click MainMenu.bPlay");
    line("tick 31");
    seen.push_back(state());  // a new button starts on the frame of the mute in force
    line("click Task.oSound");
    seen.push_back(state());
    EXPECT_EQ(seen, (std::vector<std::string>{"1 sound hand", "2 muted hand", "2 muted arrow", "1 sound hand"}));
    // The music plays on through the mute, silent: no new start of it.
    int musicStarts = 0;
    const nlohmann::json d = runner->dump();  // held: a range over a temporary's member would dangle
    for (const auto& e : d["sounds"]) musicStarts += e["id"] == "SOUNDSONG";
    EXPECT_EQ(musicStarts, 1);
}


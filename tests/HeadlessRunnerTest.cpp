// The headless runner: script lines, their errors, the dump, and the save across runs.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "Fixtures.h"
#include "TakeReports.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Paths.h"
#include "app/Settings.h"
#include "values/ImageCodec.h"
#include "runtime/LocalStore.h"
#include "shell/Main.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"

// POSIX leaves this declaration to the program. statusAfterTerm reads it to hand the child process
// the same environment as the test.
extern char** environ;

namespace fs = std::filesystem;
using namespace fixture;

namespace {

// The process id keeps test programs running side by side apart. Within one process the tag must
// be unique, because a second call with the same tag deletes the first folder. Callers remove the
// folder themselves, so a test that stops at a failed ASSERT leaves it behind.
fs::path tempDir(const std::string& tag) {
    fs::path d = fs::temp_directory_path() / ("nestmum2-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A runner whose windows are fixture symbols: a preloader with a button and a hidden clip (the
// loading screen's own parts stand in, said once: AllowStandIns).
std::unique_ptr<HeadlessRunner> fixtureRunner(const std::string& saveDir = "") {
    // The second option is the asset folder, as in the held transition test. Here it stays empty,
    // and the symbols are put into the library by hand before start(), which already opens the
    // Preloader window.
    auto r = std::make_unique<HeadlessRunner>(HeadlessRunner::Options{saveDir, "", "", 7});
    rt::Library& lib = r->session().stage().library();
    solidDrawing(lib, "pad", 0, 0, 40, 40);
    lib.addSymbol(symbol("Pad", 1, {draw("pad")}));
    // The ghost covers 300 to 340 both ways. It exists so that a click can find a clip by its path
    // and still be refused, and so that the shot can show that a hidden clip leaves no pixels.
    rt::ChildDef hidden = place("ghost", "Pad", 1, 1, 300, 300);
    hidden.visible = false;
    rt::ChildDef sticker = draw("pad", 1, 1, 200, 100);   // a named plain drawing
    sticker.instanceName = "oSticker";
    // The order matters: the dump test expects bGo as the first child and oSticker as the last.
    lib.addSymbol(symbol("Preloader", 1, {place("bGo", "Pad", 1, 1, 100, 100), hidden, sticker}));
    std::string error;
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and does not compile
    // in a function that returns one. A failed start is reported and the runner is still handed
    // back.
    EXPECT_TRUE(r->start(&error)) << error;
    return r;
}

// The rows run in order on one runner, so the ticks and windows left by one row are the starting
// point of the next. Failing rows do not stop the runner: the last row still clicks bGo after many
// errors.
TEST(HeadlessRunner, ScriptLinesAndTheirErrors) {
    AllowStandIns standIns;
    auto r = fixtureRunner();
    struct Case { const char* line; bool ok; const char* error; };
    // Tick counts are plain decimal whole numbers from 0 up: 2.5, 0x10, 1e12 and -3 fail, and 0
    // passes. Coordinates may be negative or fractional, as in -4.5, but nan and inf are refused
    // although the standard number parsers accept them.
    for (Case c : std::vector<Case>{{"# a comment", true, ""},
                                    {"", true, ""},
                                    {"tick 3", true, ""},
                                    {"move 10 20   # trailing comment", true, ""},
                                    {"tick", false, "tick needs a whole number of ticks"},
                                    {"tick 2.5", false, "tick needs a whole number"},
                                    {"tick 0x10", false, "tick needs a whole number"},
                                    {"tick 1e12", false, "tick needs a whole number"},
                                    {"tick -3", false, "tick needs a whole number"},
                                    {"tick 0", true, ""},
                                    {"press 1", false, "press needs X Y"},
                                    {"move nan 2", false, "move needs X Y"},
                                    {"move 1 inf", false, "move needs X Y"},
                                    {"move -4.5 600", true, ""},
                                    {"dance 1 2", false, "unknown command 'dance'"},
                                    {"key Tab", true, ""},
                                    {"key Shift+Tab", true, ""},
                                    {"key Shift+Enter", false, "key needs one of Tab, Shift+Tab"},
                                    {"key F1", false, "key needs one of"},
                                    {"key", false, "key needs one of"},
                                    {"click Preloader.nothing", false, "click: nothing at 'Preloader.nothing'"},
                                    {"click Preloader.ghost", false, "cannot be hit"},
                                    {"until Preloader.never 2", false, "did not appear within 2 ticks"},
                                    {"show Nothing", false, "show: no symbol 'Nothing'"},
                                    {"show Pad", true, ""},
                                    {"click Preloader.bGo", true, ""}}) {
        // A new string for each row, so that a message left by an earlier row cannot satisfy a
        // later one.
        std::string error;
        EXPECT_EQ(r->runLine(c.line, &error), c.ok) << c.line;
        // Only a part of the message is compared. For the rows with an empty text this holds for
        // any message, since an empty string is found at position 0, so for them the check above
        // is the one that counts.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(HeadlessRunner, ClickPressesWhereTheClipIsHit) {
    AllowStandIns standIns;
    auto r = fixtureRunner();
    rt::DisplayObject* go = r->find("Preloader.bGo");
    ASSERT_NE(go, nullptr);
    std::vector<std::string> seen;
    // All three listeners append to one vector, so the comparison below checks the order of the
    // events and that none comes twice, not just that each arrived.
    for (auto& type : {rt::Events::MouseDown, rt::Events::MouseUp, rt::Events::Click})
        go->addEventListener(type, [&](rt::Event& e) { seen.push_back(e.type); });
    // A click costs exactly one tick. Scripts that count ticks between their lines depend on that.
    uint64_t before = r->session().stage().tickCount();
    std::string error;
    ASSERT_TRUE(r->click("Preloader.bGo", &error)) << error;
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown", "mouseUp", "click"}));
    EXPECT_EQ(r->session().stage().tickCount(), before + 1);
    // hitPoint may find no point, hence the ASSERT before it is dereferenced. The point is in
    // stage coordinates, so for bGo it must lie between 100 and 140 both ways.
    auto p = r->hitPoint(go);
    ASSERT_TRUE(p);
    EXPECT_TRUE(go->stageBounds().contains(*p));
    // A named drawing is clicked through the clip that holds it, on its own pixels.
    auto q = r->hitPoint(r->find("Preloader.oSticker"));
    ASSERT_TRUE(q);
    EXPECT_TRUE(r->find("Preloader.oSticker")->stageBounds().contains(*q));
}

TEST(HeadlessRunner, DumpHasTheAgreedShape) {
    AllowStandIns standIns;
    auto r = fixtureRunner();
    // The error pointer may be null when the caller does not want the message. The dump then shows
    // tick 2, which also means that start() itself spends no ticks.
    r->runLine("tick 2", nullptr);
    nlohmann::json d = r->dump();
    for (const char* key : {"tick", "state", "windows", "data", "save", "sounds", "playing", "links"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["tick"], 2);
    EXPECT_EQ(d["state"], "STATE_PRELOADER");
    ASSERT_EQ(d["windows"].size(), 1u);
    EXPECT_EQ(d["windows"][0]["name"], "Preloader");
    const nlohmann::json& tree = d["windows"][0]["tree"];
    for (const char* key : {"name", "symbol", "frame", "label", "totalFrames", "visible", "alpha", "x", "y", "bounds",
                            "mouseEnabled", "mouseChildren", "children"})
        EXPECT_TRUE(tree.contains(key)) << key;
    EXPECT_EQ(tree["children"][0]["name"], "bGo");
    // Bounds are x, y, width and height, not two corners: the 40 by 40 pad placed at (100, 100)
    // gives 100, 100, 40, 40.
    EXPECT_EQ(tree["children"][0]["bounds"], nlohmann::json::array({100, 100, 40, 40}));
    EXPECT_EQ(tree["children"][0]["kind"], "clip");
    EXPECT_EQ(tree["children"].back()["name"], "oSticker");   // named drawings are listed too
    EXPECT_EQ(tree["children"].back()["kind"], "drawing");
    EXPECT_EQ(d["data"]["STEPNOW"], 1);
    EXPECT_EQ(d["data"]["FRAMEMOMSKIN"], 2);
}

TEST(HeadlessRunner, ShotWritesWhatTheStageShows) {
    fs::path dir = tempDir("shot");
    AllowStandIns standIns;
    auto r = fixtureRunner();
    std::string error;
    ASSERT_TRUE(r->runLine("shot " + (dir / "s.png").string(), &error)) << error;
    std::ifstream in(dir / "s.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    rt::Image shot;
    // The file is decoded and compared by pixels, so the test does not depend on how the PNG was
    // compressed.
    ASSERT_TRUE(rt::decodePng(bytes.data(), bytes.size(), shot));
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    // The pad of the fixture preloader covers (100, 100) to (140, 140); the hidden one draws nothing.
    EXPECT_EQ(shot.pixel(120, 120), 0xFF3366CCu);
    // The pad starts at 100 and is 40 wide, so 139 is its last pixel. The check outside uses 141
    // and leaves the edge at 140 alone.
    EXPECT_EQ(shot.pixel(139, 139), 0xFF3366CCu);
    EXPECT_NE(shot.pixel(141, 120), 0xFF3366CCu);
    // This point is inside the ghost's area of 300 to 340, so it would have the pad's colour if
    // hidden clips were drawn.
    EXPECT_NE(shot.pixel(320, 320), 0xFF3366CCu);
    // A file that cannot be written makes the line fail with false, as any other bad line does,
    // and does not throw.
    EXPECT_FALSE(r->runLine("shot /no/such/folder/s.png", &error));
    fs::remove_all(dir);
}

TEST(HeadlessRunner, DumpListsTheSoundsStartedAndPlaying) {
    AllowStandIns standIns;
    auto r = fixtureRunner();
    auto tone = std::make_shared<rt::SoundData>();
    tone->name = "click.wav";
    tone->sampleRate = 1000;
    tone->samples.assign(500, 0);  // half a second
    r->session().stage().library().addSound(tone);
    // One tick first, so that the tick recorded with the sound is 1 and cannot be mistaken for an
    // unset 0.
    r->runLine("tick 1", nullptr);
    SoundGame::playSFX("SOUNDCLICK", "click.wav", 0.3);
    nlohmann::json d = r->dump();
    ASSERT_EQ(d["sounds"].size(), 1u);
    // The whole object is compared, so a key added to the log entry fails here too. The call gives
    // no loops or start, and the entry still records them as 1 and 0.
    EXPECT_EQ(d["sounds"][0], nlohmann::json({{"id", "SOUNDCLICK"}, {"registry", "SFX"}, {"asset", "click.wav"},
                                              {"volume", 0.3}, {"loops", 1}, {"start", 0.0}, {"tick", 1}}));
    EXPECT_EQ(d["playing"]["SFX"], nlohmann::json::array({"SOUNDCLICK"}));
    // At 30 ticks a second the 500 samples at 1000 Hz last 15 ticks, so 16 is the first whole
    // count past the end.
    r->runLine("tick 16", nullptr);
    EXPECT_TRUE(r->dump()["playing"]["SFX"].empty()) << "ended after its length";
}

TEST(HeadlessRunner, PhotosSavedInOneRunAreReadBackByTheNext) {
    fs::path dir = tempDir("runs");
    {
        AllowStandIns standIns;
        auto r = fixtureRunner(dir.string());
        DataGame::LOAD();
        // 4 differs from the default of 2. The second run can therefore tell the two apart: 4 in
        // the saved photo can only come from the folder, and 2 in the live value shows that the
        // looks were reset.
        DataGame::FRAMEMOMSKIN = 4;
        // SAVEPHOTO gives 1, and the second run looks for the photo at index 1 of arrDressMom. The
        // inner block then destroys the first runner before the next one opens the same folder.
        ASSERT_EQ(DataGame::SAVEPHOTO(), 1);
        TakeReports said;
        EXPECT_EQ(r->runScript((dir / "missing-script.txt").string()), 1);  // the end of a script flushes too
        ASSERT_EQ(said.lines.size(), 1u);
        EXPECT_NE(said.lines[0].find("cannot read script"), std::string::npos) << said.lines[0];
    }
    AllowStandIns standIns;
    auto r = fixtureRunner(dir.string());
    const nlohmann::json& save = DataGame::SONestmum2->data();
    ASSERT_TRUE(save.contains("arrDressMom"));
    EXPECT_EQ(save["arrDressMom"][1]["skin"], 4);
    EXPECT_EQ(DataGame::FRAMEMOMSKIN, 2) << "looks start at their defaults in a new run";
    fs::remove_all(dir);
}

// The program itself: flags, exit statuses and the shut-down flush.
struct ProgramRun { int status; std::string out; };
// The arguments go through a shell, so quotes work ('' becomes an empty argument) and a path with
// spaces would be split. Standard error is merged into the output. The status is -1 when the shell
// could not be started or was ended by a signal.
ProgramRun runProgram(const std::string& args) {
    std::string cmd = "timeout 60 " + std::string(NEST_BINARY_DIR) + "/nestmum2 " + args + " 2>&1";
    ProgramRun r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    // Lines longer than the buffer arrive in pieces and are joined again by the loop.
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(Program, FlagsAndStatuses) {
    fs::path dir = tempDir("flags");
    std::ofstream(dir / "bad.txt") << "tick 1\nclick Nowhere.at.all\n";
    std::ofstream(dir / "good.txt") << "tick 5\ndump " << (dir / "d.json").string() << "\n";
    struct Case { std::string args; int status; const char* says; };
    // Status 2 means the command line was refused before any script ran, 1 that the script failed,
    // and 0 success. The large numbers are there for overflow: 4294967297 is 2 to the power 32
    // plus 1 and would wrap to 1 in 32 bits, and the long seed does not fit in 64 bits.
    for (const Case& c : std::vector<Case>{
             {"--help", 0, "--headless"},
             {"--headless", 2, "--headless needs --script FILE"},
             {"--bogus", 2, "unknown flag '--bogus'"},
             {"--seed x --headless --script a", 2, "--seed needs a whole number"},
             {"--seed -1 --headless --script a", 2, "--seed needs a whole number"},
             {"--seed 99999999999999999999999 --headless --script a", 2, "--seed needs a whole number"},
             {"--frames 4294967297", 2, "--frames needs a whole number from 0 to 2147483647"},
             {"--frames -2", 2, "--frames needs a whole number from 0 to 2147483647"},
             // A value left out is said of its own flag, not of the flag taken in its place.
             {"--headless --script --save-dir " + dir.string(), 2, "--script needs a value"},
             {"--assets --headless --script a", 2, "--assets needs a value"},
             {"--script " + (dir / "good.txt").string() + " --frames 1", 2, "add --headless"},
             {"--headless --script " + (dir / "good.txt").string() + " --save-dir ''", 2, "--save-dir needs a value, not an empty one"},
             {"--headless --script " + (dir / "bad.txt").string() + " --save-dir " + dir.string(), 1, "bad.txt:2: click: nothing at 'Nowhere.at.all'"},
             {"--headless --script " + (dir / "good.txt").string() + " --save-dir " + dir.string(), 0, ""}}) {
        ProgramRun r = runProgram(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    // The last row wrote this file through the dump line of good.txt, after its five ticks.
    std::ifstream in(dir / "d.json");
    nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(d["tick"], 5);
    fs::remove_all(dir);
}

TEST(Program, FlagsEchoedInMessagesAreMaskedAndCut) {
    // The text holds an escape sequence that clears a terminal and a newline that would make the
    // rest look like a message of its own. The 500 filler characters are there for the length
    // limit.
    std::string hostile = "--\x1b[2J\nnestmum2: all fine" + std::string(500, 'x');
    // It begins with a valid digit, so a parser that stops at the first character it does not know
    // would take it as 7.
    std::string seed = "7\x1b]0;title\x07";
    std::vector<char*> argv{const_cast<char*>("nestmum2"), hostile.data(), const_cast<char*>("--seed"), seed.data()};
    CommandLine c = CommandLine::parse(int(argv.size()), argv.data());
    // One error for the unknown flag and one for the seed: parsing goes on after the first mistake
    // and collects them all.
    ASSERT_EQ(c.errors.size(), 2u);
    for (const std::string& e : c.errors) {
        EXPECT_EQ(e.find_first_of("\x1b\n\x07"), std::string::npos) << e;
        EXPECT_LT(e.size(), 120u) << e;
    }
}

// A pack without its sound bank plays on in silence, and says so once: not once more for every
// sound the screens then ask for.
TEST(Program, APackWithoutItsSoundsSaysSoOnce) {
    fs::path dir = tempDir("silent-pack"), pack = dir / "pack";
    fs::create_directories(pack);
    // Only the pictures and library.pack are linked, and everything else in the asset folder stays
    // out. remove_all at the end deletes the links and not the files they point to.
    for (const auto& e : fs::directory_iterator(fs::path(NEST_BINARY_DIR) / "assets"))
        if (e.path().extension() == ".png" || e.path().filename() == "library.pack") fs::create_symlink(e.path(), pack / e.path().filename());
    std::ofstream(dir / "play.txt") << "until Preloader.bPlay 400\ntick 60\nclick Preloader.bPlay\nuntil MainMenu 60\n"
                                        "click MainMenu.bPlay\ntick 31\nclick Task.oStep1\n";
    ProgramRun r = runProgram("--headless --script " + (dir / "play.txt").string() + " --save-dir " + dir.string() +
                              " --assets " + pack.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("playing without sound"), std::string::npos) << r.out;
    // Exactly one newline in standard output and standard error together, so any other message
    // printed during the run fails the test as well.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    fs::remove_all(dir);
}

TEST(Program, ScriptsAreSmallRegularFilesReadAtOnce) {
    fs::path dir = tempDir("script-kinds");
    const fs::path fifo = dir / "fifo.txt", big = dir / "big.txt";
    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here.
    // The program has to look at the kind of file before it opens it in the usual way.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        std::ofstream out(big);
        // Each line is 7 bytes, and the loop also runs when n equals the limit, so the file always
        // ends just above it. With a limit of 20, n takes 0, 7 and 14 and the file has 21 bytes.
        for (size_t n = 0; n <= HeadlessRunner::MaxScriptBytes; n += 7) out << "tick 1\n";
    }
    struct Case { std::string script; const char* says; };
    for (const Case& c : std::vector<Case>{{fifo.string(), "is not a regular file"},
                                           {"/dev/zero", "is not a regular file"},
                                           {dir.string(), "is not a regular file"},
                                           {big.string(), "is larger than 1 MB"},
                                           {(dir / "none.txt").string(), "does not exist"}}) {
        // `timeout` turns a script that blocks or never ends into status 124.
        ProgramRun r = runProgram("--headless --save-dir " + dir.string() + " --script " + c.script);
        EXPECT_EQ(r.status, 1) << c.script << "\n" << r.out.substr(0, 300);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.script << "\n" << r.out.substr(0, 300);
    }
    fs::remove_all(dir);
}

// Starts the program with ARGS and ENV added, sends it SIGTERM once it runs, and gives the
// exit status if it ended within a minute: the runs here would go on for a day, and a
// loaded machine under the sanitizers can take seconds just to finish loading the pack.
std::optional<int> statusAfterTerm(std::vector<std::string> args, std::vector<std::string> env) {
    // The path goes in before any pointers are taken, because inserting moves the strings. From
    // there on args must not change, and env must be complete before envp is filled.
    args.insert(args.begin(), std::string(NEST_BINARY_DIR) + "/nestmum2");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The inherited variables go after the added ones, so a lookup that takes the first match
    // finds the value the test asked for.
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number directly and does not search PATH, so argv[0] has to be
    // the full path.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // well past start-up
    kill(pid, SIGTERM);
    // 1200 rounds of 50 ms make the minute. With WNOHANG waitpid gives 0 while the child still
    // runs.
    for (int waited = 0; waited < 1200; ++waited) {
        int status = 0;
        // This is the raw wait status and not the exit code, so callers must take it apart with
        // WIFEXITED and WEXITSTATUS.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // SIGKILL cannot be caught, so the blocking waitpid after it returns, and no zombie process is
    // left behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
}

TEST(Program, TermEndsAHeadlessRunAtOnceAndCleanly) {
    fs::path dir = tempDir("term");
    // A day at 30 ticks a second: 30 times 86400 is 2592000.
    std::ofstream(dir / "day.txt") << "tick 2592000\n";
    std::optional<int> status = statusAfterTerm({"--headless", "--save-dir", dir.string(), "--script", (dir / "day.txt").string()}, {});
    ASSERT_TRUE(status) << "still running a minute after SIGTERM";
    // A process ended by the default action of SIGTERM does not count as exited. This passes only
    // if the program took the signal itself and left with 0.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    fs::remove_all(dir);
}

#ifdef NEST_HAS_DESKTOP
TEST(Program, TermClosesTheDesktopGameAtOnceAndCleanly) {
    fs::path dir = tempDir("term-desktop");
    // The dummy drivers let SDL open its window and sound on a machine that has neither. Without
    // --headless and --script the program runs as the desktop game.
    std::optional<int> status = statusAfterTerm({"--save-dir", dir.string()}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(status) << "still running a minute after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    fs::remove_all(dir);
}
#endif

}  // namespace

// The help is where a player looks for what the game reads and writes: every key the window
// takes, every key of the settings file with its default, and the folder of the save.
TEST(Program, HelpNamesTheKeysTheSettingsAndTheSaveFolder) {
    const std::string u = CommandLine::usage();
    for (const char* says : {"F11", "Alt+Enter", "Escape", "Shift+Tab", "Space", "settings.json", "Nestmum2SO.json"})
        EXPECT_NE(u.find(says), std::string::npos) << says << "\n" << u;
    const nlohmann::json defaults = Settings::defaultsJson();
    // The keys come from the defaults themselves, so a new setting without a line in the help
    // fails here. The spaces around the key keep it from matching as part of a longer one.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        EXPECT_NE(u.find("  " + it.key() + " "), std::string::npos) << it.key() << "\n" << u;
    EXPECT_NE(u.find(paths::userDataDir()), std::string::npos) << u;
    EXPECT_EQ(u.find(Settings{}.analyticsPublisherKey), std::string::npos) << "the publisher key is not printed";
}

// One writer per save: the first running copy of the game on a save folder holds the
// record; a second one plays on with the album, says once that it does not save, never
// writes the record and leaves the first one's temp files alone. A killed holder lets go.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TakeReports.h"
#include "TempFolder.h"
#include "platform/FileStore.h"
#include "runtime/LocalStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string Record = "Nestmum2SO";

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

const json kPhoto = json{{"skin", 3}, {"hair", 2}, {"haircolor", 1}, {"eye", 1}, {"cloth", 2}};

TEST(SaveHolder, ASecondStoreOnTheFolderPlaysOnAndNeverWrites) {
    TakeReports said;
    TempFolder folder;
    rt::FileStore first(folder.path());
    rt::LocalStore holder(Record, &first);
    ASSERT_TRUE(holder.savesHere());
    holder.data()["lock"] = false;
    ASSERT_TRUE(holder.flush());
    // A write of the first copy under way, as a second one starts.
    const fs::path pending = folder.path() / ("." + Record + ".json.tmp-" + std::to_string(::getpid()) + "-77");
    std::ofstream(pending) << R"({"lock":tr)";
    said.lines.clear();
    {
        rt::FileStore second(folder.path());
        rt::LocalStore other(Record, &second);
        EXPECT_FALSE(other.savesHere());
        EXPECT_EQ(other.data(), holder.data()) << "the second copy plays with the album as it is";
        ASSERT_EQ(said.lines.size(), 1u);
        EXPECT_NE(said.lines[0].find(first.pathOf(Record).string() + " is open in another window"), std::string::npos)
            << said.lines[0];
        EXPECT_NE(said.lines[0].find("saves nothing until it is started again"), std::string::npos) << said.lines[0];
        EXPECT_EQ(other.notice(), said.lines[0]);

        // The first copy saves a photo; whatever the second one does, the photo stays.
        holder.data()["arrDressMom"] = json::array({0, kPhoto});
        ASSERT_TRUE(holder.flush());
        other.data()["arrDressMom"] = json::array({0, 0});
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(other.flush());
        EXPECT_EQ(said.lines.size(), 1u) << "said once, not at every save";
        EXPECT_EQ(json::parse(contentOf(first.pathOf(Record)))["arrDressMom"][1], kPhoto);
        EXPECT_TRUE(fs::exists(pending)) << "the second copy removed the first one's temp file";
        EXPECT_TRUE(other.keepAside().empty());
    }
    // Gone, the second copy changed nothing; the first goes on saving.
    EXPECT_TRUE(holder.flush());
    EXPECT_EQ(json::parse(contentOf(first.pathOf(Record))), holder.data());
}

// The program itself as the second copy, beside a first one in another process; once that
// one is killed, its lock goes with it and the next start saves.
struct ProgramRun {
    int status;
    std::string out;
};
ProgramRun runProgram(const std::string& args) {
    const std::string cmd = std::string(NEST_BINARY_DIR) + "/nestmum2 " + args + " 2>&1";
    ProgramRun r{-1, ""};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(SaveHolder, TheRunnerBesideARunningFirstCopyNeverWritesAndAKilledOneLetsGo) {
    TempFolder folder;
    const fs::path script = folder.path() / "to-title.txt";
    std::ofstream(script) << "until Preloader.bPlay 400\ntick 60\nclick Preloader.bPlay\nuntil MainMenu 60\n"
                             "click MainMenu.bPlay\ntick 31\n";
    const fs::path saves = folder.path() / "saves";
    const std::string args = "--headless --script " + script.string() + " --save-dir " + saves.string();

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::close(ready[0]);
        rt::FileStore store(saves);
        rt::LocalStore record(Record, &store);
        record.data()["arrDressMom"] = json::array({0, kPhoto});
        if (!record.savesHere() || !record.flush()) ::_exit(2);
        if (::write(ready[1], "k", 1) != 1) ::_exit(3);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char got = 0;
    pollfd wait{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 10000), 1);
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ::close(ready[0]);
    const std::string saved = contentOf(saves / (Record + ".json"));

    ProgramRun second = runProgram(args);
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(count(second.out, "is open in another window"), 1u) << second.out;
    EXPECT_EQ(contentOf(saves / (Record + ".json")), saved) << "the second copy wrote the record";
    {
        rt::FileStore inThisProcess(saves);
        EXPECT_FALSE(inThisProcess.claim(Record));
    }

    ::kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    ProgramRun after = runProgram(args);
    EXPECT_EQ(after.status, 0) << after.out;
    EXPECT_EQ(count(after.out, "another window"), 0u) << after.out;
    const json now = json::parse(contentOf(saves / (Record + ".json")));
    EXPECT_EQ(now["arrDressMom"][1], kPhoto);
    EXPECT_TRUE(now.contains("lock")) << "the title screen's save did not reach the file";
}

}  // namespace

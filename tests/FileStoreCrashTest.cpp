// A process killed at any moment while it saves leaves a record that reads back whole: a
// child flushes a growing record in a tight loop and is killed at random moments, again
// and again; after each kill the record must parse, hold a consistent state, and hold at
// least every write the child had reported done. The same for a damaged record being kept
// aside and replaced by what could be read of it: some readable record is there throughout.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TakeReports.h"
#include "TempFolder.h"
#include "platform/FileStore.h"
#include "runtime/LocalStore.h"

using nlohmann::json;

namespace {

// Runs in the child: continue from what the record holds, one more item per flush, and
// report each finished flush on the pipe.
[[noreturn]] void saveForever(const std::filesystem::path& dir, int reportFd) {
    rt::FileStore store(dir);
    rt::LocalStore record("Nestmum2SO", &store);
    json& data = record.data();
    if (!data.contains("items")) data["items"] = json::array();
    for (;;) {
        json& items = data["items"];
        const int next = static_cast<int>(items.size()) + 1;
        items.push_back(json{{"n", next}, {"pad", std::string(static_cast<size_t>(next % 97), 'x')}});
        data["count"] = next;
        if (!record.flush()) ::_exit(2);
        if (::write(reportFd, &next, sizeof next) != static_cast<ssize_t>(sizeof next)) ::_exit(3);
    }
}

// A record cut short after two photos' worth of entries: what can be read of it is the
// unlock and the mother's list.
const std::string kDamaged = R"({"lock":false,"arrDressMom":[0,{"skin":1},{"skin":3}],"arrDressDad":[0,{"sk)";
const json kSalvaged = json{{"lock", false}, {"arrDressMom", {0, {{"skin", 1}}, {{"skin", 3}}}}};

// Runs in the child: again and again, a new damaged record is put in place (atomically,
// so that only the game's own handling is under test) and opened as the game opens it,
// with its first flush; each record is reported once it is in place.
[[noreturn]] void openDamagedForever(const std::filesystem::path& dir, int reportFd) {
    TakeReports quiet;
    for (int n = 1;; ++n) {
        const std::string name = "Record" + std::to_string(n);
        rt::FileStore store(dir);
        if (!store.write(name, kDamaged)) ::_exit(2);
        if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
        rt::LocalStore record(name, &store);
        record.flush();
    }
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The highest flush the child reported finished before it died.
int lastReported(int fd) {
    int last = 0, value = 0;
    while (::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    return last;
}

TEST(FileStoreCrash, KilledWhileSavingTheRecordStaysWhole) {
    TempFolder folder;
    std::mt19937 random(20261223u);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int count = 0;
    int roundsWithProgress = 0;

    for (int round = 0; round < 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            saveForever(folder.path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Every other round waits for a finished flush first, so writes are sure to land.
        if (round % 2 == 0) {
            pollfd ready{pipeFds[0], POLLIN, 0};
            ::poll(&ready, 1, 5000);
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;
        const int reported = lastReported(pipeFds[0]);
        ::close(pipeFds[0]);

        rt::FileStore store(folder.path());
        const std::optional<std::string> text = store.read("Nestmum2SO");
        if (!text) {
            ASSERT_EQ(count, 0) << "the record vanished after round " << round;
            continue;
        }
        const json data = json::parse(*text, nullptr, false);
        ASSERT_TRUE(data.is_object()) << "round " << round << ": " << text->substr(0, 200);
        const int now = data.value("count", 0);
        ASSERT_EQ(data["items"].size(), static_cast<size_t>(now)) << "round " << round;
        ASSERT_EQ(data["items"].back()["n"], now);
        ASSERT_GE(now, count) << "a saved state was lost in round " << round;
        ASSERT_GE(now, reported) << "a flush reported done was lost in round " << round;
        if (now > count) ++roundsWithProgress;
        count = now;
        // The next holder cleared what the killed write left behind.
        ASSERT_TRUE(store.claim("Nestmum2SO")) << "the killed child's lock outlived it";
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            ASSERT_TRUE(entry.path().filename() == "Nestmum2SO.json" || entry.path().filename() == "Nestmum2SO.lock")
                << entry.path();
    }
    EXPECT_GE(roundsWithProgress, 100);
}

TEST(FileStoreCrash, KilledWhileKeepingADamagedRecordAsideSomeReadableRecordIsThere) {
    TempFolder folder;
    std::mt19937 random(20261225u);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    int recordsChecked = 0, replacedRecords = 0;

    for (int round = 0; round < 150; ++round) {
        const std::filesystem::path dir = folder.path() / ("round" + std::to_string(round));
        std::filesystem::create_directories(dir);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            openDamagedForever(dir, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        pollfd ready{pipeFds[0], POLLIN, 0};
        ::poll(&ready, 1, 5000);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        const int reported = lastReported(pipeFds[0]);
        ::close(pipeFds[0]);
        ASSERT_GE(reported, 1);

        // Every record put in place is still there: either the damaged text itself (it will
        // be salvaged on the next start), or what could be read of it, with the damaged
        // text kept aside byte for byte.
        for (int n = 1; n <= reported; ++n) {
            SCOPED_TRACE("round " + std::to_string(round) + ", record " + std::to_string(n));
            const std::string name = "Record" + std::to_string(n);
            const std::filesystem::path file = dir / (name + ".json");
            ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "no readable record: the salvage was lost";
            const std::string text = contentOf(file);
            ++recordsChecked;
            if (text == kDamaged) continue;
            ASSERT_EQ(json::parse(text, nullptr, false), kSalvaged) << text;
            ++replacedRecords;
            bool kept = false;
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.path().filename().string().rfind(name + ".broken-", 0) == 0)
                    kept = kept || contentOf(entry.path()) == kDamaged;
            ASSERT_TRUE(kept) << "the damaged text was replaced before a copy of it was kept";
        }
    }
    EXPECT_GE(replacedRecords, 100);
    EXPECT_GE(recordsChecked, replacedRecords);
}

}  // namespace

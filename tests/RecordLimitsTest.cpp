// The save record against what an unlucky player's storage may hold: records too large or
// too deep are kept aside unread; a record that cannot be kept aside, or cannot be read at
// all, is never overwritten, and every message names where its bytes really are.
#include <gtest/gtest.h>

#include "TakeReports.h"

#include <fstream>

#include <sys/stat.h>

#include "platform/headless/MemoryStore.h"
#include "TempFolder.h"
#include "platform/FileStore.h"
#include "runtime/LocalStore.h"

using nlohmann::json;

namespace {

const std::string Record = "Nestmum2SO";

std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(RecordLimits, RecordsTooLargeOrTooDeepAreKeptAsideUnread) {
    TakeReports said;
    struct Case {
        const char* what;
        std::string text;
        json kept;   // what the game goes on with
    } cases[] = {
        // 50 MB of brackets once took gigabytes to parse; now it is not parsed at all.
        {"50 MB of nested brackets", nested(25u << 20), json::object()},
        {"just over 4 MB", "{\"lock\":false,\"pad\":\"" + std::string(rt::StorePort::MaxRecordBytes, 'x') + "\"}",
         json::object()},
        {"nested deeper than the game writes", "{\"lock\":false,\"deep\":" + nested(100) + "}", json{{"lock", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::MemoryStore port;
        port.texts[Record] = c.text;
        said.lines.clear();
        rt::LocalStore record(Record, &port);
        const std::string err = said.text();
        EXPECT_EQ(record.data(), c.kept);
        EXPECT_EQ(json::parse(port.texts[Record]), c.kept);
        EXPECT_EQ(port.texts[Record + ".broken"].size(), c.text.size());  // kept byte for byte
        EXPECT_NE(err.find("kept as Nestmum2SO.broken"), std::string::npos) << err.substr(0, 300);
        EXPECT_LT(err.size(), 400u);
    }
    // The game's own deepest record still reads.
    rt::MemoryStore port;
    port.texts[Record] = R"({"arrDressMom":[{"skin":1},0],"lock":true})";
    rt::LocalStore record(Record, &port);
    EXPECT_EQ(record.data()["arrDressMom"][0]["skin"], 1);
}

// Storage too full to take a copy of a large damaged record: the copy fails, and the
// record must then stay exactly as it was, however often the game flushes.
TEST(RecordLimits, ARecordThatCannotBeKeptAsideIsNeverOverwritten) {
    TakeReports said;
    rt::MemoryStore port;
    const std::string damaged = R"({"lock":false,"arrDressMom":[{"skin":2},0,)";
    port.texts[Record] = damaged;
    port.failQuarantine = true;
    said.lines.clear();
    rt::LocalStore record(Record, &port);
    record.data()["lock"] = true;
    EXPECT_FALSE(record.flush());
    EXPECT_FALSE(record.flush());
    const std::string err = said.text();
    EXPECT_TRUE(record.holdsStoredBytes());
    EXPECT_EQ(port.texts[Record], damaged);
    EXPECT_EQ(port.writes, 0);
    EXPECT_EQ(record.data()["lock"], true);  // play goes on from memory
    // The message says where the bytes are, and does not claim they were kept elsewhere.
    EXPECT_NE(err.find("\"Nestmum2SO\" is damaged and could not be copied aside"), std::string::npos) << err;
    EXPECT_EQ(err.find("kept as Nestmum2SO."), std::string::npos) << err;
    EXPECT_EQ(record.notice().find("the save record \"Nestmum2SO\" is damaged"), 0u) << record.notice();  // the cause stays shown
    EXPECT_NE(err.find("nothing is saved while"), std::string::npos) << err;

    // Room is made: the next flush copies the bytes aside first, then saves.
    port.failQuarantine = false;
    said.lines.clear();
    EXPECT_TRUE(record.flush());
    const std::string later = said.text();
    EXPECT_EQ(port.texts[Record + ".broken"], damaged);
    EXPECT_EQ(json::parse(port.texts[Record])["lock"], true);
    EXPECT_FALSE(record.holdsStoredBytes());
    EXPECT_NE(later.find("now kept as Nestmum2SO.broken"), std::string::npos) << later;
}

TEST(RecordLimits, ASaveThatIsNoRegularFileIsSaidAtOnceAndLeftAlone) {
    TakeReports said;
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        rt::FileStore store(dir.path());
        const std::filesystem::path file = store.pathOf(Record);
        c.make(file);
        said.lines.clear();
        {
            rt::LocalStore record(Record, &store);  // a FIFO would block here if it were opened for reading
            EXPECT_TRUE(record.holdsStoredBytes());
            EXPECT_FALSE(record.flush());
        }
        const std::string err = said.text();
        EXPECT_NE(err.find(file.string() + " is not a regular file"), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::is_regular_file(file));  // not replaced by a record
        EXPECT_TRUE(std::filesystem::exists(file));
    }
}

TEST(RecordLimits, AnOversizedFileIsReadNoFurtherThanTheLimitAndKeptAside) {
    TakeReports said;
    TempFolder dir;
    rt::FileStore store(dir.path());
    {
        std::ofstream out(store.pathOf(Record), std::ios::binary);
        out << std::string(rt::StorePort::MaxRecordBytes * 3, '[');
    }
    EXPECT_EQ(store.read(Record)->size(), rt::StorePort::MaxRecordBytes + 1);
    said.lines.clear();
    rt::LocalStore record(Record, &store);
    const std::string err = said.text();
    EXPECT_EQ(record.data(), json::object());
    EXPECT_EQ(store.read(Record), "{}");
    EXPECT_NE(err.find("is larger than 4 MB"), std::string::npos) << err;
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find("broken") != std::string::npos) {
            ++kept;
            EXPECT_EQ(std::filesystem::file_size(e.path()), rt::StorePort::MaxRecordBytes * 3);
        }
    EXPECT_EQ(kept, 1);
}

}  // namespace

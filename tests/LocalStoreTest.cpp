// The persistent record over a store port: damaged texts are kept aside with one clear line
// and what can be read is kept; a failing store is said once and the record lives on.
#include <gtest/gtest.h>

#include "TakeReports.h"

#include <algorithm>

#include "platform/headless/MemoryStore.h"

using rt::MemoryStore;
#include "app/RecordNotice.h"
#include "runtime/LocalStore.h"

using nlohmann::json;

namespace {

size_t lineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(LocalStore, DamagedTextIsKeptAsideAndWhatCanBeReadIsKept) {
    TakeReports said;
    struct Case {
        const char* text;
        json expected;
    } cases[] = {
        {"", json::object()},
        {"   ", json::object()},
        {"garbage", json::object()},
        {"[1, 2]", json::object()},
        {"42", json::object()},
        {"\"lock\"", json::object()},
        {R"({"lock":false,"arrDressDad":[{"skin":2},0,0)", json{{"lock", false}}},
        {R"({"lock":false,"arrDressMom":[0,0],"genderChildren":["GI)", json{{"lock", false}, {"arrDressMom", {0, 0}}}},
        {R"({"lock":false} trailing)", json{{"lock", false}}},
        {R"({"a":{"b":[1,{"c":null}]},"d":tru)", json{{"a", {{"b", {1, {{"c", nullptr}}}}}}}},
        {"{\"lock\":\"\xff\"}", json::object()},  // not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryStore port;
        port.texts["Nestmum2SO"] = c.text;
        said.lines.clear();
        rt::LocalStore record("Nestmum2SO", &port);
        const std::string err = said.text();
        EXPECT_EQ(record.data(), c.expected);
        // What could be read replaced the damage at once, after the copy was made.
        EXPECT_EQ(json::parse(port.texts["Nestmum2SO"]), c.expected);
        ASSERT_EQ(port.texts.count("Nestmum2SO.broken"), 1u);
        EXPECT_EQ(port.texts["Nestmum2SO.broken"], c.text);  // kept byte for byte
        EXPECT_EQ(lineCount(err), 1u) << err;
        EXPECT_NE(err.find("Nestmum2SO.broken"), std::string::npos) << err;
    }
}

TEST(LocalStore, SoundOrMissingRecordIsReadSilently) {
    TakeReports said;
    struct Case {
        std::optional<std::string> text;
        json expected;
    } cases[] = {
        {std::nullopt, json::object()},
        {"{}", json::object()},
        {R"( {"lock":true,"genderChildren":["GIRL","BOY"]} )", json{{"lock", true}, {"genderChildren", {"GIRL", "BOY"}}}},
    };
    for (const auto& c : cases) {
        MemoryStore port;
        if (c.text) port.texts["Nestmum2SO"] = *c.text;
        said.lines.clear();
        rt::LocalStore record("Nestmum2SO", &port);
        EXPECT_EQ(said.text(), "");
        EXPECT_EQ(record.data(), c.expected);
        EXPECT_EQ(port.texts.count("Nestmum2SO.broken"), 0u);
        // A flush writes back what was read.
        EXPECT_TRUE(record.flush());
        EXPECT_EQ(json::parse(port.texts["Nestmum2SO"]), c.expected);
    }
}

TEST(LocalStore, FailedWritesAreSaidOnceAndTheRecordLivesOn) {
    TakeReports said;
    MemoryStore port;
    rt::LocalStore record("Nestmum2SO", &port);
    record.data()["lock"] = false;
    port.failWrites = true;
    said.lines.clear();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(record.flush());
    std::string err = said.text();
    EXPECT_EQ(lineCount(err), 1u) << err;
    // Where the record is, the store's reason, and what that means for the player's photos.
    EXPECT_NE(err.find("\"Nestmum2SO\" could not be written (the store refuses writes)"), std::string::npos) << err;
    EXPECT_NE(err.find("kept only until the game closes"), std::string::npos) << err;
    EXPECT_EQ(record.notice() + "\n", err);  // the player is told, not only the log
    EXPECT_EQ(record.data()["lock"], false);

    // Once the store takes writes again the record reaches it whole and the notice goes; a
    // new failure after that is a new fault and is said again, once.
    port.failWrites = false;
    EXPECT_TRUE(record.flush());
    EXPECT_EQ(json::parse(port.texts["Nestmum2SO"]), json({{"lock", false}}));
    EXPECT_EQ(record.notice(), "");
    port.failWrites = true;
    said.lines.clear();
    record.flush();
    record.flush();
    err = said.text();
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_NE(record.notice().find("could not be written"), std::string::npos);
}

// What reading found stays in the notice while a write failure comes and goes beside it.
TEST(LocalStore, AWriteFailureJoinsWhatReadingFoundAndLeavesIt) {
    TakeReports said;
    MemoryStore port;
    port.texts["Nestmum2SO"] = R"({"lock":false,"arrDressMom":[0,{"sk)";
    rt::LocalStore record("Nestmum2SO", &port);
    const std::string found = record.notice();
    ASSERT_NE(found.find("is damaged"), std::string::npos) << found;
    port.failWrites = true;
    EXPECT_FALSE(record.flush());
    EXPECT_EQ(record.notice().find(found + "; the save record \"Nestmum2SO\" could not be written"), 0u) << record.notice();
    port.failWrites = false;
    EXPECT_TRUE(record.flush());
    EXPECT_EQ(record.notice(), found);
}

TEST(LocalStore, TextsThatAreNotUtf8StillFlush) {
    MemoryStore port;
    rt::LocalStore record("Nestmum2SO", &port);
    record.data()["genderChildren"] = std::string("GI\xffRL");
    EXPECT_TRUE(record.flush());
    EXPECT_TRUE(json::parse(port.texts["Nestmum2SO"]).is_object());
}

TEST(LocalStore, WithoutAPortTheRecordLivesInMemory) {
    TakeReports said;
    rt::LocalStore record("Nestmum2SO", nullptr);
    record.data()["lock"] = true;
    said.lines.clear();
    EXPECT_FALSE(record.flush());
    EXPECT_EQ(said.text(), "");
    EXPECT_EQ(record.data()["lock"], true);
}

}  // namespace

// The line a front end shows for the record: given when it changes, never again while the
// fault lasts, and taken back once a write succeeds.
TEST(LocalStore, TheNoticeLineComesOnceAndGoesWithItsFault) {
    TakeReports said;
    MemoryStore port;
    rt::LocalStore record("Nestmum2SO", &port);
    RecordNoticeWatch watch;
    EXPECT_EQ(watch.changed(&record), std::nullopt) << "a sound record says nothing";
    port.failWrites = true;
    record.flush();
    std::optional<std::string> line = watch.changed(&record);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->find("Your saved game: the save record \"Nestmum2SO\" could not be written"), 0u) << *line;
    EXPECT_NE(line->find("kept only until the game closes"), std::string::npos) << *line;
    record.flush();
    EXPECT_EQ(watch.changed(&record), std::nullopt);
    port.failWrites = false;
    record.flush();
    EXPECT_EQ(watch.changed(&record), std::optional<std::string>(""));
    EXPECT_EQ(watch.changed(nullptr), std::nullopt);
}

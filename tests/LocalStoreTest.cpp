// The persistent record over a store port: damaged texts are kept aside with one clear line
// and what can be read is kept; a failing store is said once and the record lives on.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/MemoryStore.h"

using rt::MemoryStore;
#include "runtime/LocalStore.h"

using nlohmann::json;

namespace {

size_t lineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(LocalStore, DamagedTextIsKeptAsideAndWhatCanBeReadIsKept) {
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
        testing::internal::CaptureStderr();
        rt::LocalStore record("Nestmum2SO", &port);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(record.data(), c.expected);
        EXPECT_EQ(port.texts.count("Nestmum2SO"), 0u);
        ASSERT_EQ(port.texts.count("Nestmum2SO.broken"), 1u);
        EXPECT_EQ(port.texts["Nestmum2SO.broken"], c.text);  // kept byte for byte
        EXPECT_EQ(lineCount(err), 1u) << err;
        EXPECT_NE(err.find("Nestmum2SO.broken"), std::string::npos) << err;
    }
}

TEST(LocalStore, SoundOrMissingRecordIsReadSilently) {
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
        testing::internal::CaptureStderr();
        rt::LocalStore record("Nestmum2SO", &port);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(record.data(), c.expected);
        EXPECT_EQ(port.texts.count("Nestmum2SO.broken"), 0u);
        // A flush writes back what was read.
        EXPECT_TRUE(record.flush());
        EXPECT_EQ(json::parse(port.texts["Nestmum2SO"]), c.expected);
    }
}

TEST(LocalStore, FailedWritesAreSaidOnceAndTheRecordLivesOn) {
    MemoryStore port;
    rt::LocalStore record("Nestmum2SO", &port);
    record.data()["lock"] = false;
    port.failWrites = true;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(record.flush());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_NE(err.find("Nestmum2SO"), std::string::npos);
    EXPECT_EQ(record.data()["lock"], false);

    // Once the store takes writes again the record reaches it whole; a new failure after
    // that is a new fault and is said again, once.
    port.failWrites = false;
    EXPECT_TRUE(record.flush());
    EXPECT_EQ(json::parse(port.texts["Nestmum2SO"]), json({{"lock", false}}));
    port.failWrites = true;
    testing::internal::CaptureStderr();
    record.flush();
    record.flush();
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1u) << err;
}

TEST(LocalStore, TextsThatAreNotUtf8StillFlush) {
    MemoryStore port;
    rt::LocalStore record("Nestmum2SO", &port);
    record.data()["genderChildren"] = std::string("GI\xffRL");
    EXPECT_TRUE(record.flush());
    EXPECT_TRUE(json::parse(port.texts["Nestmum2SO"]).is_object());
}

TEST(LocalStore, WithoutAPortTheRecordLivesInMemory) {
    rt::LocalStore record("Nestmum2SO", nullptr);
    record.data()["lock"] = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(record.flush());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(record.data()["lock"], true);
}

}  // namespace

// A save record read from disk with values of another shape than the game writes: the file
// is kept aside, the fault is said on stderr, and the game goes on with what can be read.
#include <gtest/gtest.h>

#include "TakeReports.h"

#include <filesystem>
#include <fstream>

#include "platform/FileStore.h"
#include "runtime/LocalStore.h"
#include "state/DataGame.h"
#include "state/SaveRecordShape.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Only the skin varies between calls, so two parent records in different slots can be told apart
// by that one number.
json parent(int skin) { return {{"skin", skin}, {"hair", 1}, {"haircolor", 1}, {"eye", 1}, {"cloth", 1}}; }
// The bulumata value tells the two sides apart: soundRecord uses 1 for the first child list's
// template, 2 for the second's, and 0 for a photo's second child.
json child(int bulumata) {
    return {{"skin", 2}, {"hair", 1}, {"haircolor", 1}, {"eye", 1}, {"bulumata", bulumata}, {"bedong", 1}, {"pita", 1}, {"topi", 1}};
}
// Builds 21 entries: the template at index 0, then twenty zeros for slots 1 to 20. A plain 0 means
// the slot holds no photo.
json list(json first) {
    json l = json::array({first});
    for (int i = 1; i < 21; ++i) l.push_back(0);
    return l;
}
// Built anew on each call, so the damage done in one case cannot leak into the next or into the
// expected record.
json soundRecord() {
    json r{{"lock", false}, {"arrDressDad", list(parent(2))}, {"arrDressMom", list(parent(2))},
           {"arrDressChild1", list(child(1))}, {"arrDressChild2", list(child(2))},
           {"genderChildren", json(std::vector<std::string>(21, "GIRL"))}};
    // Two photos, in slots 1 and 2.
    for (int slot : {1, 2}) {
        r["arrDressDad"][slot] = parent(slot);
        r["arrDressMom"][slot] = parent(slot);
        r["arrDressChild1"][slot] = child(1);
        r["arrDressChild2"][slot] = child(0);
    }
    return r;
}

TEST(SaveRecordShape, RepairsWhatCannotBeReadAndKeepsTheRest) {
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        // A null function means no fault may be reported. An empty lambda means something else: a
        // fault must be reported, yet the repaired record equals the sound one, as when a short
        // list is filled up to 21 again.
        std::function<void(json&)> expectedRepair;  // applied to the sound record
    } cases[] = {
        {"sound record", [](json&) {}, nullptr},
        {"lock of another kind", [](json& r) { r["lock"] = "no"; }, [](json& r) { r.erase("lock"); }},
        {"list that is no list", [](json& r) { r["arrDressMom"] = "oops"; }, [](json& r) { r.erase("arrDressMom"); }},
        {"short list", [](json& r) { r["arrDressDad"].erase(20); }, [](json&) {}},
        {"long list", [](json& r) { r["genderChildren"].push_back("BOY"); }, [](json&) {}},
        {"bad template", [](json& r) { r["arrDressChild2"][0] = 7; }, [](json&) {}},
        {"unreadable photo frees its slot everywhere",
         [](json& r) { r["arrDressMom"][2] = json{{"skin", "x"}}; r["genderChildren"][2] = "TWIN"; },
         [](json& r) {
             // One photo is spread over parallel lists at the same index, so one bad mom entry
             // empties slot 2 in all four of them.
             for (const char* k : {"arrDressDad", "arrDressMom", "arrDressChild1", "arrDressChild2"}) r[k][2] = 0;
             r["genderChildren"][2] = "GIRL";
         }},
        {"kind that is no text", [](json& r) { r["genderChildren"][1] = 5; }, [](json&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json r = soundRecord();
        c.damage(r);
        // The repair changes r in place and returns the faults it met, so both results are
        // checked.
        std::vector<std::string> faults = SaveRecordShape::repair(r);
        json expected = soundRecord();
        if (c.expectedRepair) c.expectedRepair(expected);
        EXPECT_EQ(faults.empty(), c.expectedRepair == nullptr);
        EXPECT_EQ(r, expected);
    }
    // A record that is not even an object cannot be mended key by key; it becomes an empty object.
    json notAnObject = json::array();
    EXPECT_FALSE(SaveRecordShape::repair(notAnObject).empty());
    EXPECT_EQ(notAnObject, json::object());
}

TEST(SaveRecordShape, AFileOfTheWrongShapeIsKeptAsideAndRepaired) {
    TakeReports reports;
    fs::path dir = fs::temp_directory_path() / ("nestmum2-shape-" + std::to_string(::getpid()));
    // A copy left by an earlier run under the same process id would be counted below.
    fs::remove_all(dir);
    rt::FileStore store(dir);
    json damaged = soundRecord();
    damaged["lock"] = "no";
    damaged["arrDressMom"][2] = "hello";
    std::string text = damaged.dump();
    ASSERT_TRUE(store.write("Nestmum2SO", text));

    rt::LocalStore record("Nestmum2SO", &store);
    DataGame::reset();
    // LOAD is not called, so the checks see the repair alone, before any default is filled in.
    DataGame::init(&record);
    std::string said = reports.text();
    EXPECT_NE(said.find("wrong shape"), std::string::npos) << said;
    EXPECT_NE(said.find("arrDressMom[2]"), std::string::npos) << said;
    // The player is told too (the web page shows the notice), with what was lost.
    EXPECT_NE(record.notice().find("wrong shape"), std::string::npos) << record.notice();
    // Two things were damaged, but lock is no photo, so the count is 1.
    EXPECT_NE(record.notice().find("1 photo could not be read and was dropped"), std::string::npos) << record.notice();

    int kept = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".broken-") != std::string::npos) {
            std::ifstream in(e.path());
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), text) << "the copy is the file as it was";
            ++kept;
        }
    // Two faults in one file still give one copy.
    EXPECT_EQ(kept, 1);
    // Read back through the store, which shows that the repaired record was written and not just
    // held in memory.
    json now = json::parse(*store.read("Nestmum2SO"));
    EXPECT_FALSE(now.contains("lock")) << "LOAD will default it";
    EXPECT_EQ(now["arrDressMom"][1], parent(1)) << "the readable photo stays";
    EXPECT_EQ(now["arrDressMom"][2], 0);
    // DataGame was given the address of the local record, so it is reset before that record goes
    // out of scope.
    DataGame::reset();
    fs::remove_all(dir);
}

}  // namespace

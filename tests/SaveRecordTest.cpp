// The save record "Nestmum2SO": defaults on load, photos into the first free album slot by
// child kind, deleting, the unlock, flushing at once, and records of unexpected shapes.
#include <gtest/gtest.h>

#include "TakeReports.h"

#include <memory>

#include "platform/headless/MemoryStore.h"

using rt::MemoryStore;
#include "TempFolder.h"
#include "platform/FileStore.h"
#include "runtime/LocalStore.h"
#include "state/DataGame.h"

using nlohmann::json;

namespace {

// genderChildren is left out because its empty value is the text "GIRL", while a free slot in
// these four lists is 0.
const char* const kListKeys[] = {"arrDressDad", "arrDressMom", "arrDressChild1", "arrDressChild2"};

// Spelled out by hand rather than taken from DataGame, so a change to the defaults in the game has
// to be repeated here. The two child templates differ in bulumata alone, 1 and 2.
json defaultRecord() {
    json parent{{"skin", 2}, {"hair", 1}, {"haircolor", 1}, {"eye", 1}, {"cloth", 1}};
    json child{{"skin", 2}, {"hair", 1}, {"haircolor", 1}, {"eye", 1},
               {"bulumata", 1}, {"bedong", 1}, {"pita", 1}, {"topi", 1}};
    json child2 = child;
    child2["bulumata"] = 2;
    auto list = [](json first) {
        json l = json::array({first});
        for (int i = 1; i <= 20; ++i) l.push_back(0);
        return l;
    };
    return json{{"lock", true},
                {"arrDressDad", list(parent)},
                {"arrDressMom", list(parent)},
                {"arrDressChild1", list(child)},
                {"arrDressChild2", list(child2)},
                {"genderChildren", json(std::vector<std::string>(21, "GIRL"))}};
}

// Distinct values in every look field, so a field stored under the wrong key shows.
void setFamilyLooks() {
    // GENDERANAK and FRAMECHILDBULUMATA are not set here; a test that depends on them sets them
    // itself.
    DataGame::FRAMEDADSKIN = 3, DataGame::FRAMEDADHAIR = 2, DataGame::FRAMEDADHAIRCOLOR = 7;
    DataGame::FRAMEDADEYE = 5, DataGame::FRAMEDADBAJU = 3;
    DataGame::FRAMEMOMSKIN = 4, DataGame::FRAMEMOMHAIR = 3, DataGame::FRAMEMOMHAIRCOLOR = 9;
    DataGame::FRAMEMOMEYE = 8, DataGame::FRAMEMOMBAJU = 2;
    // Skin, hair, hair colour and eyes are held once for the children, so both saved sides carry
    // the same 1, 3, 6 and 4.
    DataGame::FRAMECHILDSKIN = 1, DataGame::FRAMECHILDHAIR = 3, DataGame::FRAMECHILDHAIRCOLOR = 6;
    DataGame::FRAMECHILDEYE = 4;
    // These three exist once per side: the values ending in 1 go to arrDressChild1 and those
    // ending in 2 to arrDressChild2, so FRAMETOPI2 = 7 must come back as topi 7 there.
    DataGame::FRAMEBEDONG1 = 2, DataGame::FRAMEPITA1 = 3, DataGame::FRAMETOPI1 = 4;
    DataGame::FRAMEBEDONG2 = 5, DataGame::FRAMEPITA2 = 6, DataGame::FRAMETOPI2 = 7;
}

// What setFamilyLooks must turn into once saved; the BAJU value is stored under "cloth". These
// constants and that function have to be changed together.
const json kDadSaved{{"skin", 3}, {"hair", 2}, {"haircolor", 7}, {"eye", 5}, {"cloth", 3}};
const json kMomSaved{{"skin", 4}, {"hair", 3}, {"haircolor", 9}, {"eye", 8}, {"cloth", 2}};
const json kGirlSide{{"skin", 1}, {"hair", 3}, {"haircolor", 6}, {"eye", 4},
                     {"bulumata", 1}, {"bedong", 2}, {"pita", 3}, {"topi", 4}};
const json kBoySide{{"skin", 1}, {"hair", 3}, {"haircolor", 6}, {"eye", 4},
                    {"bulumata", 2}, {"bedong", 5}, {"pita", 6}, {"topi", 7}};
// An object of zeros, which is not the same as a plain 0: the object says that this child is
// absent from a photo, the plain 0 that there is no photo at all.
const json kBlank{{"skin", 0}, {"hair", 0}, {"haircolor", 0}, {"eye", 0},
                  {"bulumata", 0}, {"bedong", 0}, {"pita", 0}, {"topi", 0}};

// Opens a record over an in-memory store before each test but does not call LOAD, so a test
// chooses what the store holds before defaults are filled in. DataGame is static state, hence the
// reset on both sides of a test.
class SaveRecord : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override { DataGame::reset(); }

    // A new launch over the same stored texts.
    void open() {
        // DataGame has to let go of the old record before the next line destroys it by assigning a
        // new one.
        DataGame::reset();
        record = std::make_unique<rt::LocalStore>("Nestmum2SO", &port);
        DataGame::init(record.get());
    }
    json& data() { return record->data(); }
    // Parses the text last written to the store, so it shows flushed changes only, where data()
    // shows the record in memory. It throws when nothing has been stored under the name.
    json stored() { return json::parse(port.texts.at("Nestmum2SO")); }

    // Declared before record, which keeps a pointer to it: members are destroyed in reverse order,
    // so the store outlives the record.
    MemoryStore port;
    std::unique_ptr<rt::LocalStore> record;
};

TEST_F(SaveRecord, FirstLaunchWritesEveryDefaultAndFlushes) {
    DataGame::LOAD();
    EXPECT_EQ(data(), defaultRecord());
    // Equal to the record in memory without any flush by the test, so LOAD itself has written it.
    EXPECT_EQ(stored(), defaultRecord());
    EXPECT_TRUE(DataGame::isLocked());
    for (int slot = 1; slot <= 20; ++slot) EXPECT_TRUE(DataGame::isSlotFree(slot)) << slot;
}

TEST_F(SaveRecord, LoadDefaultsOnlyMissingKeysAndAlwaysFlushes) {
    struct Case {
        const char* name;
        json before;
        // Odd shapes would be repaired while the record is read. Putting them in afterwards shows
        // that LOAD itself leaves a present key alone, whatever its value.
        bool inMemory;  // put into the open record, past the check made when it is read
    } cases[] = {
        {"only lock false", json{{"lock", false}}, false},
        {"odd shapes stay", json{{"lock", "yes"}, {"arrDressMom", "oops"}, {"genderChildren", json::array({1})}}, true},
        {"complete record", [] { json r = defaultRecord(); r["lock"] = false; return r; }(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port.texts["Nestmum2SO"] = c.inMemory ? "{}" : c.before.dump();
        // Zeroed before opening, so the single write expected below covers opening and LOAD
        // together, even for a record that was already complete.
        port.writes = 0;
        open();
        if (c.inMemory) data() = c.before;
        DataGame::LOAD();
        json expected = defaultRecord();
        // Defaults overlaid with what was there before: for {"lock": false} this gives the five
        // default lists and lock still false.
        for (const auto& [key, value] : c.before.items()) expected[key] = value;
        EXPECT_EQ(data(), expected);
        EXPECT_EQ(port.writes, 1);
        EXPECT_EQ(stored(), expected);
    }
    // The record holding only lock false keeps the game unlocked after LOAD.
    port.texts["Nestmum2SO"] = R"({"lock":false})";
    open();
    DataGame::LOAD();
    EXPECT_FALSE(DataGame::isLocked());
}

TEST_F(SaveRecord, PhotoOfEachKindStoresTheFamily) {
    struct Case {
        const char* kind;
        // The eyelash style shown when the photo is taken. It is set against the saved side on
        // purpose, 2 for GIRL and 1 for BOY, since the saved value must follow the side and not
        // the screen.
        int bulumataOnShow;
        const char* savedKind;
        json child1, child2;
    } cases[] = {
        {"GIRL", 2, "GIRL", kGirlSide, kBlank},  // eyelash style 1 whatever is on show
        {"BOY", 1, "BOY", kBlank, kBoySide},
        {"TWIN", 2, "TWIN", kGirlSide, kBoySide},
        {"twin", 1, "TWIN", kGirlSide, kBoySide},  // kind texts are compared upper-cased
    };
    DataGame::LOAD();
    int expectedSlot = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        setFamilyLooks();
        DataGame::GENDERANAK = c.kind;
        DataGame::FRAMECHILDBULUMATA = c.bulumataOnShow;
        // Asserted rather than expected, because the lines below index the lists with this slot.
        // The four cases fill slots 1 to 4 in turn.
        ASSERT_EQ(DataGame::SAVEPHOTO(), expectedSlot);
        const size_t s = static_cast<size_t>(expectedSlot);
        EXPECT_EQ(data()["arrDressDad"][s], kDadSaved);
        EXPECT_EQ(data()["arrDressMom"][s], kMomSaved);
        EXPECT_EQ(data()["arrDressChild1"][s], c.child1);
        EXPECT_EQ(data()["arrDressChild2"][s], c.child2);
        EXPECT_EQ(data()["genderChildren"][s], c.savedKind);
        // A single child's absent side is a blank record, never the free-slot 0.
        EXPECT_TRUE(data()["arrDressChild1"][s].is_object());
        EXPECT_TRUE(data()["arrDressChild2"][s].is_object());
        EXPECT_FALSE(DataGame::isSlotFree(expectedSlot));
        EXPECT_EQ(DataGame::slotKind(expectedSlot), c.savedKind);
        ++expectedSlot;
    }
    // The template entry 0 is never touched.
    for (const char* key : kListKeys) EXPECT_EQ(data()[key][0], defaultRecord()[key][0]) << key;
}

TEST_F(SaveRecord, FullAlbumWritesNothingAndAClearedSlotIsReusedFirst) {
    DataGame::LOAD();
    for (int slot = 1; slot <= 20; ++slot) ASSERT_EQ(DataGame::SAVEPHOTO(), slot);
    // Copies of the full record and the write count: a refused save must neither change memory nor
    // reach the store.
    const json full = data();
    const int writes = port.writes;
    EXPECT_EQ(DataGame::SAVEPHOTO(), std::nullopt);
    EXPECT_EQ(data(), full);
    EXPECT_EQ(port.writes, writes);

    DataGame::GENDERANAK = "TWIN";
    DataGame::SAVEPHOTO();  // full: still nothing
    // Slot 12 is freed before slot 7, so the saves below tell the lowest free slot from the one
    // freed first: they must return 7, then 12.
    DataGame::DELETEPHOTO(12);
    DataGame::DELETEPHOTO(7);
    for (const char* key : kListKeys) EXPECT_EQ(data()[key][7], 0) << key;
    // A cleared slot gets the default kind back, not 0 or an empty text.
    EXPECT_EQ(data()["genderChildren"][7], "GIRL");
    EXPECT_TRUE(DataGame::isSlotFree(7));
    // The neighbouring slot keeps its photo, so clearing does not shift the list.
    EXPECT_EQ(data()["arrDressMom"][6], full["arrDressMom"][6]);

    EXPECT_EQ(DataGame::SAVEPHOTO(), 7);
    EXPECT_EQ(data()["genderChildren"][7], "TWIN");
    EXPECT_EQ(DataGame::SAVEPHOTO(), 12);
    EXPECT_EQ(DataGame::SAVEPHOTO(), std::nullopt);
}

TEST_F(SaveRecord, DeleteOutsideTheAlbumChangesNothing) {
    DataGame::LOAD();
    DataGame::SAVEPHOTO();
    const json before = data();
    // Slot 0 is the template and 21 is one past the last slot; both sit right at the edges of the
    // valid range 1 to 20.
    for (int slot : {-1, 0, 21, 1000}) DataGame::DELETEPHOTO(slot);
    EXPECT_EQ(data(), before);
}

// Saving and deleting flush at once: a crash right after loses nothing.
TEST_F(SaveRecord, SaveAndDeleteReachTheStoreAtOnce) {
    DataGame::LOAD();
    setFamilyLooks();
    DataGame::GENDERANAK = "BOY";
    ASSERT_EQ(DataGame::SAVEPHOTO(), 1);
    // A second photo in slot 2, there to show that deleting slot 1 leaves it in the store.
    DataGame::SAVEPHOTO();
    EXPECT_EQ(stored()["arrDressChild2"][1], kBoySide);
    EXPECT_EQ(stored()["arrDressMom"][2], kMomSaved);
    DataGame::DELETEPHOTO(1);
    EXPECT_EQ(stored()["arrDressMom"][1], 0);
    EXPECT_EQ(stored()["arrDressMom"][2], kMomSaved);
}

TEST_F(SaveRecord, UnlockClearsLockAndFlushes) {
    DataGame::LOAD();
    DataGame::unlock();
    EXPECT_TRUE(DataGame::FINISH);
    EXPECT_FALSE(DataGame::isLocked());
    EXPECT_EQ(stored()["lock"], false);
    // Starts again from the stored text. LOAD gives lock its default of true only when the key is
    // missing, so the stored false survives.
    open();
    DataGame::LOAD();
    EXPECT_FALSE(DataGame::isLocked());
    EXPECT_FALSE(DataGame::FINISH);  // FINISH is run state; the task list derives it again
}

TEST_F(SaveRecord, PhotosSavedInOneStoreAreReadByTheNext) {
    TempFolder folder;
    {
        // The block ends the life of the first store and record, so the second half can know the
        // photos only from the files.
        rt::FileStore files(folder.path());
        rt::LocalStore first("Nestmum2SO", &files);
        DataGame::init(&first);
        DataGame::LOAD();
        setFamilyLooks();
        for (const char* kind : {"GIRL", "BOY", "TWIN"}) {
            DataGame::GENDERANAK = kind;
            DataGame::SAVEPHOTO();
        }
        // Leaves GIRL in slot 1, a gap at 2 and TWIN in slot 3.
        DataGame::DELETEPHOTO(2);
        DataGame::unlock();
    }
    DataGame::reset();
    rt::FileStore files(folder.path());
    rt::LocalStore next("Nestmum2SO", &files);
    DataGame::init(&next);
    DataGame::LOAD();
    EXPECT_FALSE(DataGame::isLocked());
    EXPECT_FALSE(DataGame::isSlotFree(1));
    EXPECT_TRUE(DataGame::isSlotFree(2));
    EXPECT_FALSE(DataGame::isSlotFree(3));
    EXPECT_EQ(DataGame::slotKind(3), "TWIN");
    // Slot 3 is the twins' photo, so its second side holds FRAMETOPI2, which is 7.
    EXPECT_EQ(DataGame::slotLook("arrDressChild2", 3, "topi"), 7);
    EXPECT_EQ(DataGame::slotLook("arrDressDad", 1, "cloth"), 3);
    EXPECT_EQ(next.data()["arrDressChild2"][1], kBlank);
    // The gap is found again after the reload and filled before slot 4.
    EXPECT_EQ(DataGame::SAVEPHOTO(), 2);
}

// Records this game never writes: every operation keeps going, reads what it can, and
// never writes outside a list.
TEST_F(SaveRecord, RecordsOfOtherShapesNeverBreakAnOperation) {
    TakeReports said;  // each repair is said
    // Index 0 stands for the template and indexes 1 to 4 hold photos, so the list has five entries
    // and the first free slot, 5, lies just past its end.
    json photos = json::array({json::object(), kMomSaved, kMomSaved, kMomSaved, kMomSaved});
    const json cases[] = {
        json{{"arrDressMom", "not a list"}},
        json{{"arrDressDad", 5}, {"arrDressChild1", json::object()}, {"genderChildren", nullptr}},
        json{{"arrDressMom", json::array({0, 0, 0})}, {"genderChildren", json::array({"x"})}},
        json{{"arrDressMom", json::array({0, "x", 5, true, nullptr, json::array()})},
             {"arrDressDad", json::array({json{{"skin", "pink"}}, json{{"skin", 1e300}}, json{{"skin", -4}}})}},
        json{{"arrDressMom", photos}},  // slots 1-4 hold photos, the list ends there
        json{{"lock", 0}},
        json::array({1, 2}),  // not even an object
    };
    for (const json& before : cases) {
        SCOPED_TRACE(before.dump());
        port.texts["Nestmum2SO"] = before.dump();
        open();
        // LOAD is skipped for the array: it is put in after opening, past the repair, so the
        // operations below meet it raw.
        if (before.is_object()) DataGame::LOAD();
        else data() = before;  // the whole record replaced by game code gone wrong
        // Runs past both ends of the album, from -1 to 22. The first two results are dropped,
        // since returning at all is what counts.
        for (int slot = -1; slot <= 22; ++slot) {
            DataGame::isSlotFree(slot);
            DataGame::slotKind(slot);
            // Text, 1e300 and -4 as a skin must all read as a number that is not negative.
            for (const char* key : kListKeys) EXPECT_GE(DataGame::slotLook(key, slot, "skin"), 0);
        }
        setFamilyLooks();
        DataGame::GENDERANAK = "TWIN";
        // is_object is tested first because value() throws on a json that is not an object, such
        // as the array case.
        const bool shortPhotoList = before.is_object() && before.value("arrDressMom", json()) == photos;
        const std::optional<int> slot = DataGame::SAVEPHOTO();
        ASSERT_TRUE(slot.has_value());
        EXPECT_EQ(*slot, shortPhotoList ? 5 : 1);
        for (const char* key : kListKeys) {
            ASSERT_TRUE(data()[key].is_array()) << key;
            // Saving has to rebuild or lengthen the lists to 21 entries before it writes, whatever
            // shape they had.
            EXPECT_GE(data()[key].size(), 21u) << key;
        }
        EXPECT_EQ(data()["arrDressMom"][*slot], kMomSaved);
        EXPECT_EQ(data()["arrDressChild2"][*slot], kBoySide);
        EXPECT_EQ(DataGame::slotKind(*slot), "TWIN");
        if (shortPhotoList) {
            EXPECT_EQ(data()["arrDressMom"][4], kMomSaved);  // the photos of a short list are kept
        }
        for (int s = 1; s <= 20; ++s) DataGame::DELETEPHOTO(s);
        for (int s = 1; s <= 20; ++s) EXPECT_TRUE(DataGame::isSlotFree(s));
        DataGame::unlock();
        EXPECT_FALSE(DataGame::isLocked());
        EXPECT_TRUE(DataGame::toJson().is_object());
    }
}

TEST_F(SaveRecord, WithoutARecordOperationsDoNothing) {
    // SetUp has already opened a record, so it has to be dropped first.
    DataGame::reset();  // no store opened
    DataGame::LOAD();
    EXPECT_EQ(DataGame::SAVEPHOTO(), std::nullopt);
    DataGame::DELETEPHOTO(1);
    DataGame::unlock();
    // With no record there is nowhere to keep the unlock, and the game counts as locked.
    EXPECT_TRUE(DataGame::isLocked());
    EXPECT_TRUE(DataGame::isSlotFree(1));
    EXPECT_TRUE(DataGame::toJson()["SONestmum2"].is_null());
}

}  // namespace

// The folder store: one file per record, atomic replacement without leftovers, damaged
// files kept aside under a new name, unsafe names and unwritable folders refused.
#include <gtest/gtest.h>

#include "TakeReports.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "platform/FileStore.h"
#include "runtime/LocalStore.h"

namespace fs = std::filesystem;

namespace {

// Sorted because directory_iterator gives entries in no fixed order, and the tests compare whole
// lists or pick names by index. A missing folder throws here, so callers need it to exist.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Binary mode keeps the comparison byte for byte. A file that can't be opened comes back as an
// empty string, the same as an empty file.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes past the store, to set up files the store did not make itself. The temporary stream
// closes at the end of the statement, so the text is in the file before the next line runs.
void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(FileStore, WritesReplaceTheRecordAndLeaveNothingElse) {
    TempFolder folder;
    const fs::path dir = folder.path() / "user" / "data";  // made when missing
    rt::FileStore store(dir);
    EXPECT_EQ(store.read("Nestmum2SO"), std::nullopt);
    // The empty text comes last: it must replace a longer record completely and read back as a
    // present but empty string, not as nullopt, which stands for no record.
    for (const std::string text : {R"({"lock":true})", R"({"lock":false,"arrDressMom":[0]})", ""}) {
        ASSERT_TRUE(store.write("Nestmum2SO", text));
        EXPECT_EQ(store.read("Nestmum2SO"), text);
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{"Nestmum2SO.json"});
    }
    EXPECT_EQ(store.pathOf("Nestmum2SO"), dir / "Nestmum2SO.json");

    // The folder removed while the game runs is made again on the next write.
    fs::remove_all(dir);
    EXPECT_TRUE(store.write("Nestmum2SO", "{}"));
    // A second store on the same folder does the reading, so the text must come from disk and not
    // from anything the first one holds.
    EXPECT_EQ(rt::FileStore(dir).read("Nestmum2SO"), "{}");
}

TEST(FileStore, UnsafeNamesAreRefused) {
    TempFolder folder;
    const fs::path dir = folder.path() / "store";
    rt::FileStore store(dir);
    // Joined to the store's folder, "../outside" would lead to this file, so the nullopt expected
    // from read below comes from refusing the name, not from a missing file.
    put(folder.path() / "outside.json", "{}");
    // The explicit length 3 keeps the null byte inside the name; without it the string would end
    // at "a".
    for (const std::string& name : std::vector<std::string>{"../outside", "..", "a/b", "/etc/passwd", "a\\b", "", ".hidden",
                                   "x..y", std::string("a\0b", 3), "tab\there", "c:d"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(rt::FileStore::isSafeName(name));
        EXPECT_FALSE(store.write(name, "{}"));
        EXPECT_EQ(store.read(name), std::nullopt);
        EXPECT_EQ(store.quarantine(name), "");
    }
    EXPECT_TRUE(filesIn(dir).empty());
    EXPECT_EQ(contentOf(folder.path() / "outside.json"), "{}");
    EXPECT_TRUE(rt::FileStore::isSafeName("Nestmum2SO"));
}

TEST(FileStore, QuarantineKeepsEveryDamagedFileUnderANewName) {
    TempFolder folder;
    rt::FileStore store(folder.path());
    EXPECT_EQ(store.quarantine("Nestmum2SO"), "");  // nothing to keep
    std::vector<std::string> kept;
    for (const std::string text : {"first damage", "second damage", "third damage"}) {
        ASSERT_TRUE(store.write("Nestmum2SO", text));  // replaced, as every record is
        const std::string name = store.quarantine("Nestmum2SO");
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(contentOf(name), text);
        EXPECT_EQ(store.read("Nestmum2SO"), text) << "the record stays until it is written over";
        const std::string file = fs::path(name).filename().string();
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(file.rfind("Nestmum2SO.broken-", 0), 0u) << file;
        EXPECT_EQ(fs::path(name).extension(), ".json");
        EXPECT_EQ(fs::path(name).parent_path(), folder.path());
        kept.push_back(name);
    }
    // Quarantined within the same second, none replaced another.
    EXPECT_EQ(contentOf(kept[0]), "first damage");
    EXPECT_EQ(contentOf(kept[1]), "second damage");
    // Three kept copies plus the record itself, which quarantine leaves in place.
    EXPECT_EQ(filesIn(folder.path()).size(), 4u);
}

TEST(FileStore, DamagedRecordOnDiskIsKeptAndTheGameStartsFromWhatItCouldRead) {
    TakeReports said;
    TempFolder folder;
    // The text breaks off inside the list's second element. The unfinished list is dropped whole,
    // its leading 0 included, so only the lock entry is left to read.
    put(folder.path() / "Nestmum2SO.json", R"({"lock":false,"arrDressMom":[0,{"sk)");
    rt::FileStore store(folder.path());
    // Cleared just before the record is opened, so that err holds only what opening it reports.
    said.lines.clear();
    rt::LocalStore record("Nestmum2SO", &store);
    const std::string err = said.text();
    EXPECT_EQ(record.data(), nlohmann::json({{"lock", false}}));
    const auto files = filesIn(folder.path());
    ASSERT_EQ(files.size(), 3u);
    // After the shared "Nestmum2SO." the sorted order is broken-, json, lock, which makes files[0]
    // the kept copy.
    EXPECT_EQ(files[1], "Nestmum2SO.json");
    EXPECT_EQ(files[2], "Nestmum2SO.lock");
    EXPECT_EQ(contentOf(folder.path() / files[0]), R"({"lock":false,"arrDressMom":[0,{"sk)");
    EXPECT_NE(err.find(files[0]), std::string::npos) << err;  // the message names the kept file
    EXPECT_EQ(store.read("Nestmum2SO"), R"({"lock":false})");  // written in place at once
    EXPECT_TRUE(record.flush());
    // Still three: a flush after the salvage sets no second copy aside.
    EXPECT_EQ(filesIn(folder.path()).size(), 3u);
}

TEST(FileStore, UnwritableFolderFailsWritesAndIsSaidOnce) {
    TakeReports said;
    TempFolder folder;
    put(folder.path() / "plain-file", "x");
    // A folder below a plain file can be neither made nor written, whoever runs the test.
    rt::FileStore store(folder.path() / "plain-file" / "save");
    EXPECT_FALSE(store.write("Nestmum2SO", "{}"));
    EXPECT_EQ(store.read("Nestmum2SO"), std::nullopt);

    rt::LocalStore record("Nestmum2SO", &store);
    record.data()["lock"] = false;
    // Drops anything reported while opening the record, so the count below covers the three
    // flushes alone.
    said.lines.clear();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(record.flush());
    const std::string err = said.text();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // One line naming the file and the system's reason.
    EXPECT_NE(err.find(store.pathOf("Nestmum2SO").string() + " could not be written (Not a directory)"), std::string::npos)
        << err;
    // A failed flush leaves the change in memory.
    EXPECT_EQ(record.data()["lock"], false);
}

TEST(FileStore, LeftoversOfAnInterruptedWriteAreIgnoredAndClearedByTheHolder) {
    TempFolder folder;
    put(folder.path() / "Nestmum2SO.json", R"({"lock":false})");
    // The cut text would not parse, so reading it in place of the record would show at once.
    put(folder.path() / ".Nestmum2SO.json.tmp-99999-3", R"({"lock":tr)");
    rt::FileStore store(folder.path());
    EXPECT_EQ(store.read("Nestmum2SO"), R"({"lock":false})");
    ASSERT_TRUE(store.claim("Nestmum2SO"));
    // Reading alone came first and needed no claim; after the claim the temporary file is gone and
    // the lock file stands beside the untouched record.
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"Nestmum2SO.json", "Nestmum2SO.lock"}));
}

}  // namespace

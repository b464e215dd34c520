// The game's global state and the operations on the save record "Nestmum2SO".
// Sections: look fields by composed name; defaults; reading the record safely; LOAD;
// SAVEPHOTO / DELETEPHOTO; unlock; the state dump.
//
// The record comes from disk and may hold anything (an older build, a hand edit, a bad
// disk). Every read here checks the shape of what it reads and treats what it cannot read
// as empty; every write first makes sure the list it writes into can take the index.
#include "state/DataGame.h"
#include "state/SaveRecordShape.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "runtime/LocalStore.h"

using nlohmann::json;

namespace {

constexpr int kAlbumSlots = 20;
constexpr int kListSize = kAlbumSlots + 1;  // entry 0 is the template, entries 1-20 the slots

constexpr const char* kLock = "lock";
constexpr const char* kDad = "arrDressDad";
constexpr const char* kMom = "arrDressMom";
constexpr const char* kChild1 = "arrDressChild1";
constexpr const char* kChild2 = "arrDressChild2";
constexpr const char* kGender = "genderChildren";

struct LookFieldEntry {
    const char* name;
    int* field;
    int defaultFrame;
};

// The 21 look fields in one table: the name resolver, the list of names and reset() all
// read it, so a field cannot be added to one and forgotten in another.
const std::vector<LookFieldEntry>& lookTable() {
    static const std::vector<LookFieldEntry> table{
        {"FRAMEDADSKIN", &DataGame::FRAMEDADSKIN, 2},
        {"FRAMEDADHAIR", &DataGame::FRAMEDADHAIR, 1},
        {"FRAMEDADHAIRCOLOR", &DataGame::FRAMEDADHAIRCOLOR, 1},
        {"FRAMEDADEYE", &DataGame::FRAMEDADEYE, 1},
        {"FRAMEDADBAJU", &DataGame::FRAMEDADBAJU, 1},
        {"FRAMEMOMSKIN", &DataGame::FRAMEMOMSKIN, 2},
        {"FRAMEMOMHAIR", &DataGame::FRAMEMOMHAIR, 1},
        {"FRAMEMOMHAIRCOLOR", &DataGame::FRAMEMOMHAIRCOLOR, 1},
        {"FRAMEMOMEYE", &DataGame::FRAMEMOMEYE, 1},
        {"FRAMEMOMBAJU", &DataGame::FRAMEMOMBAJU, 1},
        {"FRAMECHILDSKIN", &DataGame::FRAMECHILDSKIN, 2},
        {"FRAMECHILDHAIR", &DataGame::FRAMECHILDHAIR, 1},
        {"FRAMECHILDHAIRCOLOR", &DataGame::FRAMECHILDHAIRCOLOR, 1},
        {"FRAMECHILDEYE", &DataGame::FRAMECHILDEYE, 1},
        {"FRAMECHILDBULUMATA", &DataGame::FRAMECHILDBULUMATA, 1},
        {"FRAMEBEDONG1", &DataGame::FRAMEBEDONG1, 1},
        {"FRAMEPITA1", &DataGame::FRAMEPITA1, 1},
        {"FRAMETOPI1", &DataGame::FRAMETOPI1, 1},
        {"FRAMEBEDONG2", &DataGame::FRAMEBEDONG2, 1},
        {"FRAMEPITA2", &DataGame::FRAMEPITA2, 1},
        {"FRAMETOPI2", &DataGame::FRAMETOPI2, 1},
    };
    return table;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

json parentRecord(int skin, int hair, int haircolor, int eye, int cloth) {
    return json{{"skin", skin}, {"hair", hair}, {"haircolor", haircolor}, {"eye", eye}, {"cloth", cloth}};
}

json childRecord(int skin, int hair, int haircolor, int eye, int bulumata, int bedong, int pita, int topi) {
    return json{{"skin", skin},         {"hair", hair},     {"haircolor", haircolor}, {"eye", eye},
                {"bulumata", bulumata}, {"bedong", bedong}, {"pita", pita},           {"topi", topi}};
}

// A kind the game does not know (a damaged record, a bad state) is the default one, the girl:
// the same rule when a photo is saved and when it is read back.
std::string knownKind(const std::string& text) {
    std::string kind = upper(text);
    return kind == "BOY" || kind == "TWIN" ? kind : "GIRL";
}

// The absent child of a single-child photo: a child record of zeros, not the number 0.
json blankChildRecord() { return childRecord(0, 0, 0, 0, 0, 0, 0, 0); }

// The value LOAD writes for a missing key.
json defaultFor(const std::string& key) {
    if (key == kLock) return true;
    if (key == kGender) return json(std::vector<std::string>(kListSize, "GIRL"));
    json list = json::array();
    if (key == kDad || key == kMom)
        list.push_back(parentRecord(2, 1, 1, 1, 1));
    else
        list.push_back(childRecord(2, 1, 1, 1, key == kChild2 ? 2 : 1, 1, 1, 1));
    for (int slot = 1; slot < kListSize; ++slot) list.push_back(0);
    return list;
}

json* recordData() {
    if (!DataGame::SONestmum2) return nullptr;
    json& data = DataGame::SONestmum2->data();
    // Someone may have replaced the whole record; an object is the only shape we can key.
    if (!data.is_object()) data = json::object();
    return &data;
}

// The entry at index of the list under key, or nullptr when the key is missing, is not a
// list or is too short.
const json* listEntry(const char* key, int index) {
    const json* data = recordData();
    if (!data || index < 0) return nullptr;
    auto it = data->find(key);
    if (it == data->end() || !it->is_array() || static_cast<size_t>(index) >= it->size()) return nullptr;
    return &(*it)[static_cast<size_t>(index)];
}

// Makes the list under key writable at every slot before SAVEPHOTO or DELETEPHOTO write
// into it. LOAD leaves a value of the wrong shape alone, so a bad list can reach here: a
// value that is not a list is replaced by the default list, and a list shorter than 21
// entries is padded with the defaults of the missing entries, keeping the photos it has.
// A longer list is left as it is (entries past 20 belong to no slot).
json& writableList(json& data, const char* key) {
    json& list = data[key];
    if (!list.is_array()) {
        list = defaultFor(key);
        return list;
    }
    if (list.size() < static_cast<size_t>(kListSize)) {
        const json full = defaultFor(key);
        for (size_t i = list.size(); i < static_cast<size_t>(kListSize); ++i) list.push_back(full[i]);
    }
    return list;
}

// Album slots that hold anything but a free mark in some look list: what the player sees as
// photos, readable or not.
int slotsInUse(const json& data) {
    if (!data.is_object()) return 0;
    int used = 0;
    for (size_t slot = 1; slot <= static_cast<size_t>(kAlbumSlots); ++slot) {
        bool inUse = false;
        for (const char* key : {kDad, kMom, kChild1, kChild2}) {
            auto it = data.find(key);
            if (it == data.end() || !it->is_array() || slot >= it->size()) continue;
            const json& v = (*it)[slot];
            if (!(v.is_number() && v.get<double>() == 0)) inUse = true;
        }
        if (inUse) ++used;
    }
    return used;
}

// Slots the album shows as photos: the mother's entry is a look record (see isSlotFree).
int photosShown(const json& data) {
    auto it = data.is_object() ? data.find(kMom) : data.end();
    if (it == data.end() || !it->is_array()) return 0;
    int shown = 0;
    for (size_t slot = 1; slot <= static_cast<size_t>(kAlbumSlots) && slot < it->size(); ++slot)
        if ((*it)[slot].is_object()) ++shown;
    return shown;
}

void flushRecord() {
    if (DataGame::SONestmum2) DataGame::SONestmum2->flush();
}

}  // namespace

// --- Look fields by composed name ----------------------------------------------------

int* DataGame::lookField(const std::string& composedName) {
    for (const auto& entry : lookTable())
        if (composedName == entry.name) return entry.field;
    return nullptr;
}

std::optional<int> DataGame::getLook(const std::string& composedName) {
    if (const int* field = lookField(composedName)) return *field;
    return std::nullopt;
}

bool DataGame::setLook(const std::string& composedName, int frame) {
    int* field = lookField(composedName);
    if (!field) return false;
    *field = frame;
    return true;
}

const std::vector<std::string>& DataGame::lookFieldNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : lookTable()) out.emplace_back(entry.name);
        return out;
    }();
    return names;
}

// --- Defaults ----------------------------------------------------------------------------

void DataGame::init(rt::LocalStore* record) {
    SONestmum2 = record;
    COUNTERALPHA = isMobile ? 5 : 20;
    if (!record) return;
    // Values of another shape than the game writes: the file is kept as it was under a new
    // name, and the game goes on with what can be read.
    const int photosBefore = slotsInUse(record->data());
    std::vector<std::string> faults = SaveRecordShape::repair(record->data());
    // The copy of the game that holds the save repairs it on disk and says so.
    if (faults.empty() || !record->savesHere()) return;
    const int dropped = photosBefore - photosShown(record->data());
    std::string kept = record->keepAside();
    std::string list;
    for (size_t i = 0; i < faults.size() && i < 5; ++i) list += (i ? "; " : "") + faults[i];
    if (faults.size() > 5) list += "; and " + std::to_string(faults.size() - 5) + " more";
    // A record already kept aside as unreadable has no file left to keep.
    std::string where = kept.empty() ? std::string() : "kept the file as " + kept + "; ";
    std::string lost = dropped <= 0 ? std::string()
                       : dropped == 1 ? "1 photo could not be read and was dropped; "
                                      : std::to_string(dropped) + " photos could not be read and were dropped; ";
    record->tell("the save record had values of the wrong shape (" + list + "); " + where + lost +
                 "going on with the rest");
    record->flush();
}

void DataGame::reset() {
    STEPNOW = 1;
    FINISH = false;
    BUKAST4 = false;
    PROSESBATH = false;
    WINBESTIARY = false;
    DRENDING = false;
    DRBESTIARY = false;
    cekTransisi = false;
    cekTransisiFadeOut = false;
    for (const auto& entry : lookTable()) *entry.field = entry.defaultFrame;
    GENDERANAK = "GIRL";
    // isMobile is a property of the build, not of a run: it stays as it is.
    COUNTERALPHA = isMobile ? 5 : 20;
    // The handle goes too, so a reset state never points at a store that no longer lives.
    SONestmum2 = nullptr;
}

// --- Slots, read safely --------------------------------------------------------------------

bool DataGame::isSlotFree(int slot) {
    if (slot < 1 || slot > kAlbumSlots) return false;
    // A slot holds a photo only when its mother entry is a look record; the number 0, and
    // anything that cannot be read as a record, is free.
    const json* mom = listEntry(kMom, slot);
    return !(mom && mom->is_object());
}

int DataGame::slotLook(const std::string& listKey, int slot, const std::string& item) {
    const json* entry = listEntry(listKey.c_str(), slot);
    if (!entry || !entry->is_object()) return 0;
    auto it = entry->find(item);
    if (it == entry->end() || !it->is_number()) return 0;
    // Clamped before the conversion: a huge number in a hand-edited file is no frame anyway.
    const double value = it->get<double>();
    if (!(value >= 0.0 && value <= 1e6)) return 0;
    return static_cast<int>(value);
}

std::string DataGame::slotKind(int slot) {
    const json* kind = listEntry(kGender, slot);
    if (!kind || !kind->is_string()) return "GIRL";
    return knownKind(kind->get<std::string>());
}

bool DataGame::isLocked() {
    const json* data = recordData();
    if (!data) return true;
    auto it = data->find(kLock);
    // Only the boolean false unlocks; a missing or unreadable flag keeps the game locked.
    return !(it != data->end() && it->is_boolean() && !it->get<bool>());
}

// --- LOAD ----------------------------------------------------------------------------------

void DataGame::LOAD() {
    json* data = recordData();
    if (!data) return;
    for (const char* key : {kLock, kDad, kMom, kChild1, kChild2, kGender})
        if (!data->contains(key)) (*data)[key] = defaultFor(key);
    flushRecord();
}

// --- SAVEPHOTO / DELETEPHOTO ---------------------------------------------------------------
// Both flush right after the change: a photo saved (or deleted) survives a crash or a
// closed browser tab that comes before the next flush.

std::optional<int> DataGame::SAVEPHOTO() {
    json* data = recordData();
    if (!data) return std::nullopt;
    int slot = 0;
    for (int s = 1; s <= kAlbumSlots && slot == 0; ++s)
        if (isSlotFree(s)) slot = s;
    if (slot == 0) return std::nullopt;

    const auto index = static_cast<size_t>(slot);
    writableList(*data, kDad)[index] =
        parentRecord(FRAMEDADSKIN, FRAMEDADHAIR, FRAMEDADHAIRCOLOR, FRAMEDADEYE, FRAMEDADBAJU);
    writableList(*data, kMom)[index] =
        parentRecord(FRAMEMOMSKIN, FRAMEMOMHAIR, FRAMEMOMHAIRCOLOR, FRAMEMOMEYE, FRAMEMOMBAJU);

    // The eyelash style of a saved baby follows its side, not FRAMECHILDBULUMATA.
    const json girlSide = childRecord(FRAMECHILDSKIN, FRAMECHILDHAIR, FRAMECHILDHAIRCOLOR, FRAMECHILDEYE, 1,
                                      FRAMEBEDONG1, FRAMEPITA1, FRAMETOPI1);
    const json boySide = childRecord(FRAMECHILDSKIN, FRAMECHILDHAIR, FRAMECHILDHAIRCOLOR, FRAMECHILDEYE, 2,
                                     FRAMEBEDONG2, FRAMEPITA2, FRAMETOPI2);
    const std::string kind = knownKind(GENDERANAK);
    writableList(*data, kGender)[index] = kind;
    writableList(*data, kChild1)[index] = kind == "BOY" ? blankChildRecord() : girlSide;
    writableList(*data, kChild2)[index] = kind == "GIRL" ? blankChildRecord() : boySide;

    flushRecord();
    return slot;
}

void DataGame::DELETEPHOTO(int slot) {
    json* data = recordData();
    if (!data || slot < 1 || slot > kAlbumSlots) return;
    const auto index = static_cast<size_t>(slot);
    for (const char* key : {kDad, kMom, kChild1, kChild2}) writableList(*data, key)[index] = 0;
    writableList(*data, kGender)[index] = "GIRL";
    flushRecord();
}

json DataGame::photoAt(int slot) {
    json* data = recordData();
    if (!data || slot < 1 || slot > kAlbumSlots) return nullptr;
    json photo = json::object();
    for (const char* key : {kDad, kMom, kChild1, kChild2, kGender}) photo[key] = writableList(*data, key)[static_cast<size_t>(slot)];
    return photo;
}

void DataGame::putPhoto(int slot, const json& photo) {
    json* data = recordData();
    if (!data || slot < 1 || slot > kAlbumSlots || !photo.is_object()) return;
    for (const char* key : {kDad, kMom, kChild1, kChild2, kGender})
        if (photo.contains(key)) writableList(*data, key)[static_cast<size_t>(slot)] = photo[key];
    flushRecord();
}

// --- Unlock --------------------------------------------------------------------------------

void DataGame::unlock() {
    FINISH = true;
    if (json* data = recordData()) {
        (*data)[kLock] = false;
        flushRecord();
    }
}

// --- State dump ----------------------------------------------------------------------------

json DataGame::toJson() {
    json out{
        {"STEPNOW", STEPNOW},
        {"FINISH", FINISH},
        {"BUKAST4", BUKAST4},
        {"PROSESBATH", PROSESBATH},
        {"WINBESTIARY", WINBESTIARY},
        {"DRENDING", DRENDING},
        {"DRBESTIARY", DRBESTIARY},
        {"cekTransisi", cekTransisi},
        {"cekTransisiFadeOut", cekTransisiFadeOut},
        {"GENDERANAK", GENDERANAK},
        {"MAKANBOY", MAKANBOY},
        {"MAKANGIRL", MAKANGIRL},
        {"MAKANTWIN", MAKANTWIN},
        {"isMobile", isMobile},
        {"COUNTERALPHA", COUNTERALPHA},
        {"MENU", MENU},
        {"MENUVOL", MENUVOL},
        {"CLICKSOUND", CLICKSOUND},
        {"CLICKVOL", CLICKVOL},
        {"TRUE", TRUE},
        {"TRUEVOL", TRUEVOL},
        {"FALSE", FALSE},
        {"FALSEVOL", FALSEVOL},
        {"YOUDID", YOUDID},
        {"YOUDIDVOL", YOUDIDVOL},
        {"LETSMG", LETSMG},
        {"LETSMGVOL", LETSMGVOL},
        {"CHOOSEGAMEVOL", CHOOSEGAMEVOL},
        {"volPlay", volPlay},
    };
    for (const auto& entry : lookTable()) out[entry.name] = *entry.field;
    out["SONestmum2"] = SONestmum2 ? SONestmum2->data() : json(nullptr);
    return out;
}

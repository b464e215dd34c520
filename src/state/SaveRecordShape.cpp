// Shape checks and repair of the save record.
#include "state/SaveRecordShape.h"

#include <initializer_list>

using nlohmann::json;

namespace {

// Repair works from the outside in: first the record itself, then the lock, then each look list
// with its template entry 0, then the child kinds, and last the photos slot by slot. The earlier
// passes leave every list still present as an array of 21 entries, so the slot pass can index it
// without checking. Keys dropped on the way are skipped through contains.
constexpr size_t ListSize = 21;
const char* const LookLists[] = {"arrDressDad", "arrDressMom", "arrDressChild1", "arrDressChild2"};

bool hasNumbers(const json& v, std::initializer_list<const char*> keys) {
    if (!v.is_object()) return false;
    for (const char* k : keys) {
        auto it = v.find(k);
        if (it == v.end() || !it->is_number()) return false;
    }
    return true;
}

bool isParentList(const char* key) { return std::string(key) == "arrDressDad" || std::string(key) == "arrDressMom"; }

json defaultTemplate(const char* key) {
    if (isParentList(key)) return {{"skin", 2}, {"hair", 1}, {"haircolor", 1}, {"eye", 1}, {"cloth", 1}};
    // The template of arrDressChild2 starts on eyelash 2, the number Jenis also gives under the
    // head oKepala2.
    int bulumata = std::string(key) == "arrDressChild2" ? 2 : 1;
    return {{"skin", 2}, {"hair", 1}, {"haircolor", 1}, {"eye", 1}, {"bulumata", bulumata}, {"bedong", 1}, {"pita", 1}, {"topi", 1}};
}

// A stored 0.0 counts as free too; the type test comes first because get<double> throws on text or
// null.
bool isFreeSlot(const json& v) { return v.is_number() && v.get<double>() == 0; }

}  // namespace

bool SaveRecordShape::isParentRecord(const json& v) { return hasNumbers(v, {"skin", "hair", "haircolor", "eye", "cloth"}); }

bool SaveRecordShape::isChildRecord(const json& v) {
    return hasNumbers(v, {"skin", "hair", "haircolor", "eye", "bulumata", "bedong", "pita", "topi"});
}

std::vector<std::string> SaveRecordShape::repair(json& data) {
    std::vector<std::string> faults;
    if (!data.is_object()) {
        faults.push_back("the record is no keyed record");
        data = json::object();
        return faults;
    }
    // contains comes first because indexing a missing key of a non-const record would insert it as
    // null.
    if (data.contains("lock") && !data["lock"].is_boolean()) {
        faults.push_back("lock is not true or false");
        data.erase("lock");
    }
    // Needs a key that is present and holds an array. A list of 18 gets the filler at 18, 19 and
    // 20; a list of 23 loses entries 22 and 21.
    auto fitLength = [&](const char* key, const json& filler) {
        json& list = data[key];
        if (list.size() == ListSize) return;
        faults.push_back(std::string(key) + " has " + std::to_string(list.size()) + " entries, not 21");
        while (list.size() > ListSize) list.erase(list.size() - 1);
        while (list.size() < ListSize) list.push_back(filler);
    };
    for (const char* key : LookLists) {
        if (!data.contains(key)) continue;
        if (!data[key].is_array()) {
            faults.push_back(std::string(key) + " is not a list");
            data.erase(key);
            continue;
        }
        fitLength(key, json(0));
        json& list = data[key];
        bool parent = isParentList(key);
        // An empty list was just padded with 0, which is no look record, so its template gets the
        // default here and two faults are reported.
        if (!(parent ? isParentRecord(list[0]) : isChildRecord(list[0]))) {
            faults.push_back(std::string(key) + "[0] is no look record");
            list[0] = defaultTemplate(key);
        }
    }
    if (data.contains("genderChildren")) {
        if (!data["genderChildren"].is_array()) {
            faults.push_back("genderChildren is not a list");
            data.erase("genderChildren");
        } else {
            fitLength("genderChildren", json("GIRL"));
            json& kinds = data["genderChildren"];
            for (size_t slot = 0; slot < ListSize; ++slot)
                if (!kinds[slot].is_string()) {
                    faults.push_back("genderChildren[" + std::to_string(slot) + "] is no text");
                    kinds[slot] = "GIRL";
                }
        }
    }
    // A photo is whole only when every look list that is there can be read at its slot.
    for (size_t slot = 1; slot < ListSize; ++slot) {
        bool broken = false;
        for (const char* key : LookLists) {
            if (!data.contains(key)) continue;
            const json& v = data[key][slot];
            bool readable = isFreeSlot(v) || (isParentList(key) ? isParentRecord(v) : isChildRecord(v));
            if (!readable) {
                faults.push_back(std::string(key) + "[" + std::to_string(slot) + "] is no photo");
                broken = true;
            }
        }
        if (!broken) continue;
        // One unreadable entry empties the whole slot: text in arrDressMom[3] sets entry 3 of each
        // look list present to 0 and its kind to GIRL.
        for (const char* key : LookLists)
            if (data.contains(key)) data[key][slot] = 0;
        if (data.contains("genderChildren")) data["genderChildren"][slot] = "GIRL";
    }
    return faults;
}

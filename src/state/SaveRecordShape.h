// The shapes the save record "Nestmum2SO" must have, and the repair of a record read from
// disk that breaks them: what can be read is kept, what cannot is put back to its default.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class SaveRecordShape {
public:
    // Repairs data in place and returns one short description per fault found ("lock is not
    // true or false", "arrDressMom[3] is no photo"), empty when the record was sound.
    //  - a key of the wrong kind of value is removed, so that LOAD writes its default;
    //  - a list of the wrong length is cut or padded to its 21 entries (free slots, "GIRL");
    //  - a template entry 0 that is no look record is put back to its default;
    //  - a slot whose photo cannot be read in any of the four look lists is freed in all of
    //    them, so the five lists never disagree about a photo;
    //  - a kind that is no text becomes "GIRL".
    // Missing keys are no fault: LOAD defaults them.
    static std::vector<std::string> repair(nlohmann::json& data);

    static bool isParentRecord(const nlohmann::json& v);   // numeric skin, hair, haircolor, eye, cloth
    static bool isChildRecord(const nlohmann::json& v);    // numeric skin, hair, haircolor, eye, bulumata, bedong, pita, topi
};

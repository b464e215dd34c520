// Look fields by composed name: exactly the 21 names resolve, each to its own field;
// reset() brings every field back; the state dump names every field.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "state/DataGame.h"

namespace {

// Every name the game composes: member + item, and outfit item + set number.
std::set<std::string> composedNames() {
    // Puts the names together from their parts, independently of the table in DataGame: 2 x 5 for
    // the parents, 5 for the child and 3 x 2 for the outfits make 21. BAJU belongs to the parents
    // alone and BULUMATA to the child alone.
    std::set<std::string> names;
    for (const char* member : {"DAD", "MOM"})
        for (const char* item : {"SKIN", "HAIR", "HAIRCOLOR", "EYE", "BAJU"})
            names.insert(std::string("FRAME") + member + item);
    for (const char* item : {"SKIN", "HAIR", "HAIRCOLOR", "EYE", "BULUMATA"})
        names.insert(std::string("FRAMECHILD") + item);
    for (const char* outfit : {"BEDONG", "PITA", "TOPI"})
        for (const char* set : {"1", "2"}) names.insert(std::string("FRAME") + outfit + set);
    return names;
}

// The field behind each name, spelled out once here so a name bound to the wrong field fails.
const std::map<std::string, int*> kFields{
    {"FRAMEDADSKIN", &DataGame::FRAMEDADSKIN},       {"FRAMEMOMSKIN", &DataGame::FRAMEMOMSKIN},
    {"FRAMEDADHAIR", &DataGame::FRAMEDADHAIR},       {"FRAMEMOMHAIR", &DataGame::FRAMEMOMHAIR},
    {"FRAMEDADHAIRCOLOR", &DataGame::FRAMEDADHAIRCOLOR}, {"FRAMEMOMHAIRCOLOR", &DataGame::FRAMEMOMHAIRCOLOR},
    {"FRAMEDADEYE", &DataGame::FRAMEDADEYE},         {"FRAMEMOMEYE", &DataGame::FRAMEMOMEYE},
    {"FRAMEDADBAJU", &DataGame::FRAMEDADBAJU},       {"FRAMEMOMBAJU", &DataGame::FRAMEMOMBAJU},
    {"FRAMECHILDSKIN", &DataGame::FRAMECHILDSKIN},   {"FRAMECHILDHAIR", &DataGame::FRAMECHILDHAIR},
    {"FRAMECHILDHAIRCOLOR", &DataGame::FRAMECHILDHAIRCOLOR}, {"FRAMECHILDEYE", &DataGame::FRAMECHILDEYE},
    {"FRAMECHILDBULUMATA", &DataGame::FRAMECHILDBULUMATA},
    {"FRAMEBEDONG1", &DataGame::FRAMEBEDONG1}, {"FRAMEPITA1", &DataGame::FRAMEPITA1}, {"FRAMETOPI1", &DataGame::FRAMETOPI1},
    {"FRAMEBEDONG2", &DataGame::FRAMEBEDONG2}, {"FRAMEPITA2", &DataGame::FRAMEPITA2}, {"FRAMETOPI2", &DataGame::FRAMETOPI2},
};

// The fields are static and outlive a test. Resetting before and after keeps one test from seeing
// the values of another, whatever the order they run in.
class LookFields : public ::testing::Test {
protected:
    void SetUp() override { DataGame::reset(); }
    void TearDown() override { DataGame::reset(); }
};

TEST_F(LookFields, ExactlyTheComposedNamesResolve) {
    const auto& listed = DataGame::lookFieldNames();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), composedNames());
    // The set above would hide a name listed twice; the size would not.
    EXPECT_EQ(listed.size(), 21u);
    // Compares addresses and not values, since many fields share the same default and a wrong
    // binding would go unnoticed.
    for (const auto& name : composedNames()) EXPECT_EQ(DataGame::lookField(name), kFields.at(name)) << name;

    // Near misses: items the member does not have, set numbers outside 1 and 2, bare prefixes,
    // wrong case, a trailing space, and two real fields that are not looks. All three access
    // functions must refuse them in their own way.
    for (const char* name : {"FRAMEDADBULUMATA", "FRAMECHILDBAJU", "FRAMEBEDONG3", "FRAMEBEDONG0",
                             "FRAMEBEDONG", "FRAMECHILD", "framemomhair", "FRAMEMOMHAIR ", "", "GENDERANAK",
                             "STEPNOW"}) {
        EXPECT_EQ(DataGame::lookField(name), nullptr) << name;
        EXPECT_EQ(DataGame::getLook(name), std::nullopt) << name;
        EXPECT_FALSE(DataGame::setLook(name, 3)) << name;
    }
}

TEST_F(LookFields, ReadAndWriteByComposedNameReachTheField) {
    DataGame::FRAMEMOMHAIRCOLOR = 7;
    EXPECT_EQ(DataGame::getLook(std::string("FRAMEMOM") + "HAIRCOLOR"), 7);
    EXPECT_TRUE(DataGame::setLook(std::string("FRAMEBEDONG") + "2", 4));
    EXPECT_EQ(DataGame::FRAMEBEDONG2, 4);
    // Still the default, so writing set 2 did not touch set 1.
    EXPECT_EQ(DataGame::FRAMEBEDONG1, 1);

    // Each write lands in its own field and nowhere else.
    int value = 100;
    // Each field gets a number of its own, 100 to 120 in the order of the map.
    for (const auto& [name, field] : kFields) {
        ASSERT_TRUE(DataGame::setLook(name, value));
        EXPECT_EQ(*field, value) << name;
        ++value;
    }
    // Read again once all the writes are done. If two names shared a field, the later write would
    // have replaced the earlier number, and that shows only now.
    value = 100;
    for (const auto& [name, field] : kFields) EXPECT_EQ(DataGame::getLook(name), value++) << name;
}

TEST_F(LookFields, ResetRestoresEveryDefault) {
    // 9 is the default of no look field, so a field that reset() forgets stands out.
    for (const auto& [name, field] : kFields) *field = 9;
    DataGame::STEPNOW = 4, DataGame::FINISH = true, DataGame::BUKAST4 = true, DataGame::PROSESBATH = true;
    DataGame::WINBESTIARY = true, DataGame::DRENDING = true, DataGame::DRBESTIARY = true;
    DataGame::cekTransisi = true, DataGame::cekTransisiFadeOut = true, DataGame::GENDERANAK = "TWIN";
    DataGame::reset();
    // The three skins start at 2 and the other look fields at 1.
    const std::set<std::string> skinFields{"FRAMEDADSKIN", "FRAMEMOMSKIN", "FRAMECHILDSKIN"};
    for (const auto& [name, field] : kFields) EXPECT_EQ(*field, skinFields.count(name) ? 2 : 1) << name;

    // The state that remains in the dump once the look fields are taken out. A new field in the
    // dump has to be added here too.
    const nlohmann::json expected{
        {"STEPNOW", 1}, {"FINISH", false}, {"BUKAST4", false}, {"PROSESBATH", false},
        {"WINBESTIARY", false}, {"DRENDING", false}, {"DRBESTIARY", false}, {"cekTransisi", false},
        {"cekTransisiFadeOut", false}, {"GENDERANAK", "GIRL"}, {"isMobile", false}, {"COUNTERALPHA", 20},
        {"MAKANBOY", {1, 2, 5, 6, 9}}, {"MAKANGIRL", {3, 4, 7, 8, 10}}, {"MAKANTWIN", {3, 5, 6, 8, 10}},
        {"MENU", "bgm.wav"}, {"MENUVOL", 0.5}, {"CLICKSOUND", "click.wav"}, {"CLICKVOL", 0.3},
        {"TRUE", "true.wav"}, {"TRUEVOL", 0.2}, {"FALSE", "false.wav"}, {"FALSEVOL", 0.5},
        {"YOUDID", "youdidit1.wav"}, {"YOUDIDVOL", 0.5}, {"LETSMG", "letsmoregames.wav"},
        {"LETSMGVOL", 0.5}, {"CHOOSEGAMEVOL", 0.5}, {"volPlay", 0.5}, {"SONestmum2", nullptr},
    };
    nlohmann::json dump = DataGame::toJson();
    // Each look is compared and then removed, so the final comparison fails on a field too many as
    // well as on one missing. Indexing an absent name would insert null, which does not equal the
    // number and is reported.
    for (const auto& [name, field] : kFields) {
        EXPECT_EQ(dump[name], *field) << name;
        dump.erase(name);
    }
    EXPECT_EQ(dump, expected);
}

TEST_F(LookFields, RubbingCountIsFixedByTheBuildKindWhenInitialised) {
    // The flag has to be set before init(), which derives the count from it: 5 on mobile, 20
    // otherwise.
    DataGame::isMobile = true;
    DataGame::init(nullptr);
    EXPECT_EQ(DataGame::COUNTERALPHA, 5);
    // Going back shows that init() sets the count in both cases and does not merely lower it. It
    // also leaves the flag at its default for later tests.
    DataGame::isMobile = false;
    DataGame::init(nullptr);
    EXPECT_EQ(DataGame::COUNTERALPHA, 20);
}

}  // namespace

// Part clips: the three binding rules on the first frame, the re-binding search, the
// two-level hair, and the character library's part symbols with their frame counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/AssetPack.h"
#include "runtime/ClassRegistry.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "state/DataGame.h"
#include "state/Jenis.h"

namespace {

struct Child {
    std::string ref, instance;
    int first = 1, last = 1;
};

rt::SymbolDef symbol(const std::string& name, int frames, const std::vector<Child>& children = {}) {
    rt::SymbolDef def;
    def.name = name;
    def.totalFrames = frames;
    for (const Child& c : children) {
        rt::ChildDef cd;
        cd.kind = rt::ChildKind::Symbol;
        cd.ref = c.ref;
        cd.instanceName = c.instance;
        cd.firstFrame = c.first;
        cd.lastFrame = c.last;
        cd.keyframes.push_back(rt::Keyframe{c.first, {}, false});
        def.children.push_back(cd);
    }
    return def;
}

class JenisTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataGame::reset();
        rt::Library& lib = stage.library();
        // Part symbols with as many frames as their look field has values.
        for (const char* n : {"badanmama", "badanmamars", "mukamama", "badanpapa", "tanganbayi"}) lib.addSymbol(symbol(n, 4));
        for (const char* n : {"bulumatabayi", "bulumatabayi2", "matabayiidle3"}) lib.addSymbol(symbol(n, 2));
        for (const char* n : {"rambutmama1", "rambutmama2", "rambutmama3"}) lib.addSymbol(symbol(n, 9));
        lib.addSymbol(symbol("rambutatas", 3, {{"rambutmama1", "oRambut1", 1, 1}, {"rambutmama2", "oRambut2", 2, 2},
                                               {"rambutmama3", "oRambut3", 3, 3}}));
        lib.addSymbol(symbol("plain", 4));
        // A body holding skin parts beside a head with eyes; the head's name is set per test.
        lib.addSymbol(symbol("mata", 1, {{"bulumatabayi", "oLash"}, {"bulumatabayi2", "oLash2"}}));
        lib.addSymbol(symbol("kepala", 1, {{"mata", "oMata"}, {"matabayiidle3", "oIdle"}, {"rambutatas", "oWarna"}}));
        lib.addSymbol(symbol("body", 1, {{"badanmama", "oSkin"}, {"mukamama", "oFace"}, {"badanmamars", "oSkinRs"},
                                         {"plain", "oPlain"}}));
    }
    void TearDown() override { DataGame::reset(); }

    // A clip holding `inner` under the instance name `name`, so that `inner` has a named parent.
    std::unique_ptr<rt::MovieClip> wrapped(const std::string& inner, const std::string& name) {
        stage.library().addSymbol(symbol("wrap_" + name, 1, {{inner, name}}));
        return stage.create("wrap_" + name);
    }
    static Jenis* part(rt::MovieClip* parent, const std::string& path) {
        return dynamic_cast<Jenis*>(parent->findByPath(path));
    }

    rt::Stage stage;
};

TEST(JenisTable, EveryPartClassWithItsMemberItemAndRule) {
    // Counts by member and item, and by rule, of the 73 part clip classes plus the father's eyebrow.
    std::map<std::string, int> byField, byRule;
    for (const Jenis::PartInfo& p : Jenis::parts()) {
        ++byField[std::string(p.member) + " " + p.item];
        ++byRule[p.rule == Jenis::Rule::Always ? "always" : p.rule == Jenis::Rule::AlbumGuard ? "guard" : "twin"];
        EXPECT_EQ(Jenis::partInfo(p.symbol), &p) << p.symbol;
        EXPECT_TRUE(rt::ClassRegistry::instance().has(p.symbol)) << p.symbol;
    }
    EXPECT_EQ(Jenis::parts().size(), 74u);
    const std::map<std::string, int> fields = {
        {"MOM SKIN", 16}, {"CHILD SKIN", 12}, {"MOM HAIRCOLOR", 9}, {"MOM BAJU", 8}, {"DAD SKIN", 6},
        {"CHILD HAIRCOLOR", 4}, {"CHILD BULUMATA", 3}, {"MOM HAIR", 3}, {"DAD HAIRCOLOR", 4}, {"MOM EYE", 2},
        {"DAD EYE", 2}, {"CHILD EYE", 2}, {"DAD BAJU", 1}, {"DAD HAIR", 1}, {"CHILD HAIR", 1}};
    EXPECT_EQ(byField, fields);
    EXPECT_EQ(byRule, (std::map<std::string, int>{{"always", 30}, {"guard", 41}, {"twin", 3}}));
    EXPECT_EQ(Jenis::partInfo("plain"), nullptr);
}

TEST_F(JenisTest, AlwaysAndGuardedPartsBindOnTheirFirstFrame) {
    struct Case { bool album; const char* path; bool bound; int frame; };
    const Case cases[] = {
        {false, "oSkin", true, 3},    // guarded, outside the album: binds
        {false, "oSkinRs", true, 3},  // always
        {true, "oSkin", false, 1},    // guarded, in the album: stays unbound on frame 1
        {true, "oFace", false, 1},
        {true, "oSkinRs", true, 3},   // always binds in the album too
    };
    DataGame::FRAMEMOMSKIN = 3;
    for (const Case& c : cases) {
        DataGame::WINBESTIARY = c.album;
        auto body = stage.create("body");
        Jenis* p = part(body.get(), c.path);
        ASSERT_NE(p, nullptr) << c.path;
        EXPECT_EQ(p->currentFrame(), c.frame) << c.path << " album " << c.album;
        EXPECT_FALSE(p->isPlaying()) << c.path;
        EXPECT_EQ(p->gender, c.bound ? "MOM" : "") << c.path;
        EXPECT_EQ(p->itemGanti, c.bound ? "SKIN" : "") << c.path;
    }
}

TEST_F(JenisTest, OlderPartKeepsItsFrameUntilReboundAndUnboundPartsArePassedBy) {
    DataGame::FRAMEMOMSKIN = 2;
    auto older = stage.create("body");
    DataGame::FRAMEMOMSKIN = 3;
    auto newer = stage.create("body");
    EXPECT_EQ(part(older.get(), "oSkin")->currentFrame(), 2);
    EXPECT_EQ(part(newer.get(), "oSkin")->currentFrame(), 3);

    // Re-binding goes through direct children only, and finds parts by their recorded item.
    EXPECT_EQ(Jenis::rebind(older.get(), "MOM", "EYE"), 0);
    EXPECT_EQ(Jenis::rebind(older.get(), "MOM", "skin"), 3);  // oSkin, oFace, oSkinRs; not the plain clip
    EXPECT_EQ(part(older.get(), "oSkin")->currentFrame(), 3);
    EXPECT_EQ(older->clip("oPlain")->currentFrame(), 1);

    // A guarded part made in the album stays unbound: the album's frame survives a search.
    DataGame::WINBESTIARY = true;
    auto album = stage.create("body");
    part(album.get(), "oSkin")->gotoAndStop(4);
    EXPECT_EQ(Jenis::rebind(album.get(), "MOM", "SKIN"), 1);  // only the always-bound oSkinRs
    EXPECT_EQ(part(album.get(), "oSkin")->currentFrame(), 4);
    EXPECT_EQ(part(album.get(), "oSkinRs")->currentFrame(), 3);
}

TEST_F(JenisTest, RebindingTakesTheCallersMember) {
    DataGame::FRAMEMOMSKIN = 3;
    DataGame::FRAMEDADSKIN = 1;
    auto body = stage.create("body");
    Jenis* skin = part(body.get(), "oSkin");
    ASSERT_EQ(skin->gender, "MOM");
    Jenis::rebind(body.get(), "dad", "SKIN");
    EXPECT_EQ(skin->gender, "DAD");
    EXPECT_EQ(skin->currentFrame(), 1);
    DataGame::FRAMEDADSKIN = 4;  // a look field is not watched
    EXPECT_EQ(skin->currentFrame(), 1);
}

TEST_F(JenisTest, TwinEyelashRule) {
    struct Case { const char* kind; bool bath; int lashField; const char* head; int frame; const char* twin; bool bound; };
    const Case cases[] = {
        {"GIRL", false, 1, "oKepala2", 1, "", true},   // one child: the eyelash field, whatever the head
        {"BOY", false, 2, "oKepala1", 2, "", true},
        {"BOY", false, 2, "oKepala", 2, "", true},
        {"TWIN", false, 2, "oKepala1", 1, "1", false},  // twins: the head decides
        {"TWIN", false, 1, "oKepala2", 2, "2", false},
        {"TWIN", false, 2, "oKepala", 1, "", false},    // another head binds nothing
        {"TWIN", true, 2, "oKepala1", 2, "", true},     // in the bath: the twin being cared for
        {"TWIN", true, 1, "oKepala2", 1, "", true},
    };
    for (const Case& c : cases) {
        DataGame::GENDERANAK = c.kind;
        DataGame::PROSESBATH = c.bath;
        DataGame::FRAMECHILDBULUMATA = c.lashField;
        DataGame::WINBESTIARY = false;
        auto baby = wrapped("kepala", c.head);
        // bulumatabayi and bulumatabayi2 sit in the eyes (head is their grandparent),
        // matabayiidle3 directly in the head.
        for (const char* path : {"oMata.oLash", "oMata.oLash2", "oIdle"}) {
            Jenis* lash = part(baby.get(), std::string(c.head) + "." + path);
            ASSERT_NE(lash, nullptr) << path;
            std::string where = std::string(c.kind) + " bath " + std::to_string(c.bath) + " " + c.head + "." + path;
            EXPECT_EQ(lash->currentFrame(), c.frame) << where;
            EXPECT_EQ(lash->noBuluMata, c.twin) << where;
            EXPECT_EQ(lash->itemGanti, c.bound ? "BULUMATA" : "") << where;
        }
    }
}

// The album draws each photo's eyelashes from the save record; the current run's child kind
// must not bind them over the photo's own, whatever kind or head.
TEST_F(JenisTest, EyelashesStandBackInTheAlbum) {
    DataGame::WINBESTIARY = true;
    for (const char* kind : {"GIRL", "BOY", "TWIN"})
        for (const char* head : {"oKepala", "oKepala1", "oKepala2"}) {
            DataGame::GENDERANAK = kind;
            DataGame::FRAMECHILDBULUMATA = 2;
            auto baby = wrapped("kepala", head);
            for (const char* path : {"oMata.oLash", "oMata.oLash2", "oIdle"}) {
                Jenis* lash = part(baby.get(), std::string(head) + "." + path);
                ASSERT_NE(lash, nullptr) << path;
                std::string where = std::string(kind) + " " + head + "." + path;
                EXPECT_EQ(lash->currentFrame(), 1) << where;
                EXPECT_EQ(lash->itemGanti, "") << where;
                EXPECT_EQ(lash->noBuluMata, "") << where;
            }
        }
}

TEST_F(JenisTest, BindingHappensOnceSoAFrameSetLaterStays) {
    // The photo and the album set eyelash frames themselves after the clips are made.
    DataGame::GENDERANAK = "BOY";
    DataGame::FRAMECHILDBULUMATA = 2;
    auto baby = wrapped("kepala", "oKepala");
    Jenis* lash = part(baby.get(), "oKepala.oIdle");
    ASSERT_EQ(lash->currentFrame(), 2);
    {
        rt::Stage::CodeScope scope(stage);
        lash->gotoAndStop(1);
    }
    EXPECT_EQ(lash->currentFrame(), 1);
}

TEST_F(JenisTest, HairStyleHoldsTheColourClipOfItsStyle) {
    DataGame::FRAMEMOMHAIR = 2;
    DataGame::FRAMEMOMHAIRCOLOR = 7;
    auto baby = wrapped("kepala", "oKepala");
    rt::MovieClip* head = baby->clip("oKepala");
    Jenis* style = part(head, "oWarna");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->currentFrame(), 2);
    ASSERT_NE(part(style, "oRambut2"), nullptr);
    EXPECT_EQ(part(style, "oRambut2")->currentFrame(), 7);
    EXPECT_EQ(style->getChildByName("oRambut1"), nullptr);

    // A new style: the colour clip of that style comes with its frame and binds to the colour.
    DataGame::FRAMEMOMHAIR = 3;
    {
        rt::Stage::CodeScope scope(stage);
        EXPECT_EQ(Jenis::rebind(head, "MOM", "HAIR"), 1);
    }
    ASSERT_NE(part(style, "oRambut3"), nullptr);
    EXPECT_EQ(part(style, "oRambut3")->currentFrame(), 7);
    EXPECT_EQ(part(style, "oRambut3")->itemGanti, "HAIRCOLOR");

    // A colour change reaches the colour clip through the style clip as container.
    DataGame::FRAMEMOMHAIRCOLOR = 9;
    EXPECT_EQ(Jenis::rebind(style, "MOM", "HAIRCOLOR"), 1);
    EXPECT_EQ(part(style, "oRambut3")->currentFrame(), 9);
}

TEST_F(JenisTest, LatestLivePartIsTheInstance) {
    EXPECT_EQ(Jenis::GetInstance(), nullptr);
    auto first = stage.create("body");
    auto second = stage.create("body");
    EXPECT_EQ(Jenis::GetInstance(), part(second.get(), "oSkinRs"));  // the last part made
    second.reset();
    EXPECT_EQ(Jenis::GetInstance(), part(first.get(), "oSkinRs"));   // the one before it, still live
    first.reset();
    EXPECT_EQ(Jenis::GetInstance(), nullptr);
}

}  // namespace

// ---- the character library of the asset pack ------------------------------------------
namespace {

class FamilyPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataGame::reset();
        const std::string pack = std::string(NEST_BINARY_DIR) + "/assets/library.pack";
        std::string error;
        ASSERT_TRUE(rt::AssetPack::load(pack, stage.library(), &error)) << error;
    }
    void TearDown() override { DataGame::reset(); }
    // A clip made and shown on the given frame, with its part clips bound.
    std::unique_ptr<rt::MovieClip> make(const std::string& name, int frame = 1) {
        std::unique_ptr<rt::MovieClip> clip;
        {
            rt::Stage::CodeScope scope(stage);
            clip = stage.create(name);
            if (clip && frame != 1) clip->gotoAndStop(frame);
        }
        return clip;
    }
    rt::Stage stage;
};

TEST_F(FamilyPackTest, EveryPartClipHasAFramePerValueOfItsLook) {
    const std::map<std::string, int> framesOf = {{"SKIN", 4}, {"HAIR", 3}, {"HAIRCOLOR", 9},
                                                 {"EYE", 8},  {"BAJU", 3}, {"BULUMATA", 2}};
    for (const Jenis::PartInfo& p : Jenis::parts()) {
        const rt::SymbolDef* def = stage.library().symbol(p.symbol);
        ASSERT_NE(def, nullptr) << p.symbol;
        EXPECT_EQ(def->totalFrames, framesOf.at(p.item)) << p.symbol;
    }
    // Each hair style clip holds on frame n the colour clip of style n, bound to the same member.
    for (const Jenis::PartInfo& p : Jenis::parts()) {
        if (std::string(p.item) != "HAIR") continue;
        for (int n = 1; n <= 3; ++n) {
            auto style = make(p.symbol, n);
            auto* colour = dynamic_cast<Jenis*>(style->getChildByName("oRambut" + std::to_string(n)));
            if (std::string(p.symbol) == "rambutbelakangmama" && n == 3) {  // the short bob has no back layer
                EXPECT_EQ(colour, nullptr);
                continue;
            }
            ASSERT_NE(colour, nullptr) << p.symbol << " frame " << n;
            EXPECT_EQ(colour->itemGanti, "HAIRCOLOR") << p.symbol;
            EXPECT_EQ(colour->gender, p.member) << p.symbol;
        }
    }
    for (const char* outfit : {"bedong", "pita", "topi"}) {
        ASSERT_NE(stage.library().symbol(outfit), nullptr) << outfit;
        EXPECT_EQ(stage.library().symbol(outfit)->totalFrames, 4) << outfit;
    }
}

TEST_F(FamilyPackTest, PosesHoldTheNamesTheScreensReach) {
    struct Case { const char* pose; int frame; std::vector<std::string> paths; };
    const std::vector<std::string> album = {
        "oBajuDad", "oAlisDad", "oRambutDad", "oSkinDad1", "oSkinDad2", "oSkinDad3", "oMataDad.oMata1", "oMataDad.oMata2",
        "oBajuMom1", "oBajuMom2", "oBajuMom3", "oAlisMom", "oRambutMom1", "oRambutMom2", "oSkinMom1", "oSkinMom2",
        "oSkinMom3", "oSkinMom4", "oSkinMom5", "oSkinMom6", "oMataMom.oMata1", "oMataMom.oMata2"};
    const std::vector<std::string> baby = {"oSkinChild1", "oSkinChild2", "oSkinChild3", "oMataChild1", "oMataChild2",
                                           "oRambutChild", "oBuluMataChild", "oAlisChild", "oBedong", "oTopi", "oPita"};
    auto with = [](std::vector<std::string> base, const std::vector<std::string>& more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    std::vector<std::string> one = album, twins = with(album, {"oSkinDad4"});
    for (const std::string& b : baby) {
        one.push_back("oBaby." + b);
        twins.push_back("oBaby1." + b);
        twins.push_back("oBaby2." + b);
    }
    const Case cases[] = {
        {"pasangan", 1, {"oMom.oKepala.oMata", "oMom.oKepala.oWarna.oRambut1", "oMom.oWarna.oRambut1", "oMom.oKepala.oAlis",
                         "oDad.oKepala.oMata", "oDad.oKepala.oWarna.oRambut1", "oDad.oKepala.oAlis", "oTanganDad"}},
        {"mamahamil", 1, {"oKepala.oMata", "oKepala.oWarna", "oWarna", "oBaju"}},
        {"mamars", 1, {"oKepala.oWarna.oRambut1", "oTangan", "oPerut"}},
        {"bayilahir", 1, {"oBaby.oKepala.oMata.oBuluMata"}},
        {"bayilahir", 2, {"oBaby1.oKepala1.oMata.oBuluMata", "oBaby2.oKepala2.oMata.oBuluMata"}},
        {"bayimandi", 1, {"oKepala.oMata.oBuluMata", "oKepala.oWarna.oRambut1"}},
        {"bayibedong", 1, {"oBedong", "oPita", "oTopi", "oKepala.oMata"}},
        {"keluargafoto", 1, one},
        {"keluargafoto", 2, twins},
        {"keluargaending", 1, {"oBedong", "oTopi", "oPita", "oKepala.oMata.oBuluMata"}},
        {"keluargaending", 2, {"oBedong1", "oTopi1", "oPita1", "oBedong2", "oTopi2", "oPita2", "oKepala1.oMata.oBuluMata",
                               "oKepala2.oMata.oBuluMata", "oSkinDad4"}},
        {"mamastage2", 31, {"oKepala.oMata", "oKepala.oWarna"}},
        {"momstage3", 1, {"oInfus", "oTangan.oInfus", "oUsg", "oKepala.oWarna"}},
        {"bayimandistage4", 1, {"oKepala.oMata.oBuluMata", "oKepala.oWarna", "oSensor"}},
        {"bayimandistage4", 128, {"oBedong", "oPita", "oTopi", "oKepala"}},
    };
    for (const Case& c : cases) {
        auto clip = make(c.pose, c.frame);
        ASSERT_NE(clip, nullptr) << c.pose;
        for (const std::string& path : c.paths)
            EXPECT_NE(clip->findByPath(path), nullptr) << c.pose << " frame " << c.frame << ": " << path;
    }
    // Labels the screens play, at the frames their frame tables fix where they fix them.
    struct Labels { const char* clip; std::vector<std::pair<std::string, int>> labels; };
    const Labels labelled[] = {
        {"kepalabayi", {{"idle", 1}, {"hepi", 0}}},
        {"mamastage2", {{"idle", 31}, {"happy", 0}, {"denger ipod", 0}, {"makankue", 0}, {"minum", 0}, {"makan obat", 0},
                        {"tes darah", 0}}},
        {"momstage3", {{"idle st3", 1}, {"oksigen", 0}, {"rekam jantung", 0}, {"mau infus", 0}, {"kasih krim", 0},
                       {"gel ilang", 0}, {"hepi", 0}, {"scapel", 0}}},
        {"bayimandistage4", {{"idle", 1}, {"hepi", 0}, {"bayi dibedong", 0}}},
        {"sensorpopok", {{"popok1", 0}, {"popok2", 0}}},
        {"anakusg", {{"BOY1", 0}, {"BOY3", 0}, {"GIRL2", 0}, {"TWIN1", 0}, {"TWIN3", 0}}},
    };
    for (const Labels& l : labelled) {
        auto clip = make(l.clip);
        ASSERT_NE(clip, nullptr) << l.clip;
        for (const auto& [label, frame] : l.labels) {
            if (frame) EXPECT_EQ(clip->frameOfLabel(label), frame) << l.clip << " " << label;
            else EXPECT_GT(clip->frameOfLabel(label), 0) << l.clip << " " << label;
        }
    }
    // The mother in hospital ends the scan and the operation on the frames the birth counts on.
    auto mom = make("momstage3");
    EXPECT_EQ(mom->totalFrames(), 330);
    EXPECT_LT(mom->frameOfLabel("kasih krim"), 113);
    EXPECT_GT(mom->frameOfLabel("gel ilang"), 123);
    auto bath = make("bayimandistage4");
    EXPECT_EQ(bath->totalFrames(), 128);
}

TEST_F(FamilyPackTest, TheFamilyShowsTheChosenLooks) {
    DataGame::FRAMEMOMHAIR = 2;
    DataGame::FRAMEMOMHAIRCOLOR = 5;
    DataGame::FRAMEDADSKIN = 4;
    DataGame::GENDERANAK = "TWIN";
    DataGame::FRAMECHILDBULUMATA = 2;
    auto couple = make("pasangan");
    auto frameAt = [](rt::MovieClip* root, const std::string& path) {
        auto* clip = dynamic_cast<rt::MovieClip*>(root->findByPath(path));
        return clip ? clip->currentFrame() : 0;
    };
    EXPECT_EQ(frameAt(couple.get(), "oMom.oKepala.oWarna.oRambut2"), 5);
    EXPECT_EQ(frameAt(couple.get(), "oMom.oWarna.oRambut2"), 5);
    EXPECT_EQ(frameAt(couple.get(), "oDad.oKepala.oSkin"), 4);
    EXPECT_EQ(frameAt(couple.get(), "oTanganDad"), 4);
    // Twins outside the bath: each head gives its twin's eyelashes.
    auto family = make("keluargaending", 2);
    EXPECT_EQ(frameAt(family.get(), "oKepala1.oMata.oBuluMata"), 1);
    EXPECT_EQ(frameAt(family.get(), "oKepala2.oMata.oBuluMata"), 2);
}

}  // namespace

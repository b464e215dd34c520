// The promotional links of Global, the logo-hiding rule, the link check of the back ends
// and the settings that hold the addresses.
#include <gtest/gtest.h>

#include <sstream>

#include "StartupFixtures.h"
#include "app/Settings.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "shell/Global.h"

namespace {

struct LinkStage : ::testing::Test {
    RecordingSystem system;
    rt::Stage stage{rt::Platform{nullptr, nullptr, nullptr, &system}};
    void TearDown() override { Settings::active().apply(); }
};

const std::string kTail = "?utm_source=nestmum2&utm_medium=branding&utm_content=";

}  // namespace

TEST_F(LinkStage, EachOperationOpensItsAddressWithItsCampaignTail) {
    Global::linkWebsite = "https://portal.example.org/";
    Global::linkOther1 = "https://portal.example.org/g/one";
    Global::linkOther2 = "https://portal.example.org/g/two";
    Global::linkMobileGames = "https://m.example.org/?girls";
    rt::MovieClip other1, other2, other3, other;
    other1.setName("bOther1");
    other2.setName("bOther2");
    other3.setName("bOther3");
    other.setName("bOther");
    auto clickOn = [](rt::MovieClip& c) { return rt::Event{rt::Events::Click, &c, &c}; };
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> opened;
    } cases[] = {
        {"moreSplash", [] { Global::moreSplash(); }, {"https://portal.example.org/" + kTail + "splash&utm_campaign=games"}},
        {"moreLogo", [] { Global::moreLogo(); }, {"https://portal.example.org/" + kTail + "logos&utm_campaign=games"}},
        {"moreGames", [] { Global::moreGames(); }, {"https://portal.example.org/" + kTail + "buttons&utm_campaign=games"}},
        {"bOther1", [&] { auto e = clickOn(other1); Global::otherGames(e); }, {"https://portal.example.org/g/one" + kTail + "buttons&utm_campaign=games"}},
        {"bOther2", [&] { auto e = clickOn(other2); Global::otherGames(e); }, {"https://portal.example.org/g/two" + kTail + "buttons&utm_campaign=games"}},
        {"bOther3", [&] { auto e = clickOn(other3); Global::otherGames(e); }, {}},
        {"bOther", [&] { auto e = clickOn(other); Global::otherGames(e); }, {}},
        {"androidGames", [] { Global::androidGames(); }, {"https://m.example.org/?girls"}},
    };
    for (const Case& c : cases) {
        system.links.clear();
        c.call();
        EXPECT_EQ(system.links, c.opened) << c.what;
    }
}

TEST_F(LinkStage, SiteLockLooksForEitherPortalDomainInTheLoaderAddress) {
    Global::portalDomain1 = "games.example.com";
    Global::portalDomain2 = "play.example.net";
    struct Case { const char* from; bool locked; } cases[] = {
        {"https://games.example.com/nest/index.html", true},
        {"https://cdn.play.example.net/x/game.wasm", true},
        {"https://example.com/games/", false},
        {"file:///home/player/game/index.html", false},
        {"", false},
    };
    for (const Case& c : cases) {
        system.from = c.from;
        EXPECT_EQ(Global::siteLock(), c.locked) << c.from;
    }
}

TEST(LinkPolicy, OnlyWholeHttpAndHttpsAddressesAreOpened) {
    const std::string longest = "https://games.example.com/?q=" + std::string(rt::LinkPolicy::MaxLength - 29, 'a');
    struct Case { std::string url; bool allowed; } cases[] = {
        {"https://games.example.com/?utm_source=x&a=b", true},
        {"HTTP://games.example.com", true},
        {"https://games.example.com/a@b?c=d@e", true},
        {longest, true},
        {longest + "a", false},
        {"https://games.example.com/?q=" + std::string(900 * 1024, 'a'), false},
        {"http://user@host.example/", false},
        {"https://good.example@evil.example/", false},
        {"https://user:secret@host.example:8080/", false},
        {"https://@host.example/", false},
        {"ftp://games.example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://x.example/", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.example/ --flag", false},
        {"https://a.example/\nsecond", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(rt::LinkPolicy::admit(c.url, err), c.allowed) << c.url;
        EXPECT_EQ(err.str().empty(), c.allowed) << c.url;   // a refusal is said
        if (!c.allowed) {
            EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line for " << c.url;
            EXPECT_LT(err.str().size(), 160u) << "the address is echoed whole: " << err.str().substr(0, 200);
        }
    }
}

TEST(Settings, ValuesOfTheWrongShapeAreSaidAndKeepTheirDefaults) {
    const Settings d;
    struct Case {
        const char* text;
        std::string Settings::*member;
        std::string want;
        const char* said;  // part of the message, "" for none
    } cases[] = {
        {R"({"portalHomePage": "https://p.example/"})", &Settings::portalHomePage, "https://p.example/", ""},
        {R"({"portalHomePage": "ftp://p.example/"})", &Settings::portalHomePage, d.portalHomePage, "portalHomePage must be an http or https address"},
        {R"({"crossPromotionPage2": 7})", &Settings::crossPromotionPage2, d.crossPromotionPage2, "crossPromotionPage2 must be"},
        {R"({"portalDomain1": "a..b"})", &Settings::portalDomain1, d.portalDomain1, "portalDomain1 must be a domain name"},
        {R"({"portalDomain2": ""})", &Settings::portalDomain2, d.portalDomain2, "portalDomain2 must be"},
        {R"({"portalDomain2": "arcade.example.org"})", &Settings::portalDomain2, "arcade.example.org", ""},
        {R"({"analyticsGameId": "0123456789ABCDEF0123456789abcdef"})", &Settings::analyticsGameId, d.analyticsGameId, "32 lower-case"},
        {R"({"analyticsGameId": "ffffffffffffffffffffffffffffffff"})", &Settings::analyticsGameId, "ffffffffffffffffffffffffffffffff", ""},
        {R"({"analyticsPublisherKey": "ABCDEF01-2345-6789-ABCD-EF0123456789-z9"})", &Settings::analyticsPublisherKey, "ABCDEF01-2345-6789-ABCD-EF0123456789-z9", ""},
        {R"({"analyticsPublisherKey": "abcdef01-2345-6789-ABCD-EF0123456789-z9"})", &Settings::analyticsPublisherKey, d.analyticsPublisherKey, "analyticsPublisherKey must be"},
        {R"({"analyticsPublisherKey": "ABCDEF01-2345-6789-ABCD-EF0123456789-Z9"})", &Settings::analyticsPublisherKey, d.analyticsPublisherKey, "analyticsPublisherKey must be"},
        {R"({"portalHomePag": "https://p.example/"})", &Settings::portalHomePage, d.portalHomePage, "unknown key \"portalHomePag\""},
        {R"(["https://p.example/"])", &Settings::portalHomePage, d.portalHomePage, "not a JSON object"},
        {R"({"portalHomePage": )", &Settings::portalHomePage, d.portalHomePage, "not a JSON object"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        Settings s = Settings::fromText(c.text, err);
        EXPECT_EQ(s.*(c.member), c.want) << c.text;
        if (*c.said) EXPECT_NE(err.str().find(c.said), std::string::npos) << c.text << " said: " << err.str();
        else EXPECT_EQ(err.str(), "") << c.text;
    }
    // The publisher key is never echoed in a message.
    std::ostringstream err;
    Settings::fromText(R"({"analyticsPublisherKey": "SECRET-VALUE"})", err);
    EXPECT_EQ(err.str().find("SECRET-VALUE"), std::string::npos);
}

TEST(Settings, DefaultsHaveTheShapesTheyAreCheckedFor) {
    const Settings d;
    EXPECT_TRUE(Settings::isWebAddress(d.portalHomePage));
    EXPECT_TRUE(Settings::isWebAddress(d.crossPromotionPage1));
    EXPECT_TRUE(Settings::isWebAddress(d.crossPromotionPage2));
    EXPECT_TRUE(Settings::isWebAddress(d.mobileGamesPage));
    EXPECT_TRUE(Settings::isDomainName(d.portalDomain1));
    EXPECT_TRUE(Settings::isDomainName(d.portalDomain2));
    EXPECT_TRUE(Settings::isGameId(d.analyticsGameId));
    EXPECT_TRUE(Settings::isPublisherKey(d.analyticsPublisherKey));
    // The documented defaults read back as themselves.
    std::ostringstream err;
    Settings again = Settings::fromText(Settings::defaultsJson().dump(), err);
    EXPECT_EQ(again.toJson(), d.toJson());
    EXPECT_EQ(err.str(), "");
}

TEST(Settings, AFileThatIsMissingOrBrokenGivesDefaultsAndNamesItself) {
    std::string dir = ::testing::TempDir();
    std::string bad = dir + "/startup-settings-bad.json";
    FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("{\"mobileGamesPage\": \"mailto:x@example.com\"}", f);
    std::fclose(f);
    struct Case { std::string path; bool required; const char* said; } cases[] = {
        {dir + "/startup-settings-none.json", false, ""},
        {dir + "/startup-settings-none.json", true, "does not exist"},
        {bad, false, "startup-settings-bad.json: settings: mobileGamesPage must be"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        Settings s = Settings::fromFile(c.path, c.required, err);
        EXPECT_EQ(s.toJson(), Settings::defaultsJson()) << c.path;
        if (*c.said) EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
        else EXPECT_EQ(err.str(), "");
    }
}

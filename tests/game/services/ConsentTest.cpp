// The consent check: reading the country from the geolocation answer, the
// panel's rules, and the look-up against a server of the test's own on
// 127.0.0.1 answering well, badly, slowly, hugely or never. The game reaches the
// menu at once whatever the server does, and every failure shows the panel.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "engine/net/Net.h"
#include "game/services/ConnetionChecker.h"
#include "game/services/GDPR.h"
#include "game/services/ServiceSettings.h"
#include "game/shell/Map.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/GameScene.h"
#include "game/services/LocalHttpServer.h"

using namespace game;
using testing_http::LocalHttpServer;
using testing_http::Reply;

// The text is taken from after the start mark up to the first end mark beyond it. In "]a[b]c" the
// start is at index 2, so the search for the end begins at 3 and skips the "]" at 0. A missing
// mark gives an empty string, not an error.
TEST(Consent, CountryIsReadOnlyFromTheExpectedShape) {
    EXPECT_EQ(GDPR::getBetween("a[b]c", "[", "]"), "b");
    EXPECT_EQ(GDPR::getBetween("]a[b]c", "[", "]"), "b") << "the end is looked for after the start";
    EXPECT_EQ(GDPR::getBetween("a[bc", "[", "]"), "");
    EXPECT_EQ(GDPR::getBetween("a]bc", "[", "]"), "");
    EXPECT_EQ(GDPR::getBetween("a]b[c", "[", "]"), "") << "both present, but no end after the start";
    // In the good answers the text between the words countryCode and region is ":"DE"," with its
    // quotes, 8 characters long. One space or a third letter makes it 9, and the country comes
    // back empty, just as for a missing piece.
    const struct {
        const char* answer;
        const char* country;
    } cases[] = {
        {R"({"status":"success","country":"Germany","countryCode":"DE","region":"BE","city":"Berlin"})", "DE"},
        {R"({"countryCode":"ES","region":"MD"})", "ES"},
        {R"({"countryCode":"DE","city":"Berlin"})", ""},          // no "region"
        {R"({"countryCode": "DE", "region":"BE"})", ""},          // spaced: not the 8-character piece
        {R"({"countryCode":"DEU","region":"BE"})", ""},           // three letters
        {"", ""},
        {"<html>Service unavailable</html>", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GDPR::CountryFromAnswer(c.answer), c.country) << c.answer;
}

namespace {

/// The game scene with services.json naming `endpoint` (empty: no file).
struct ConsentScene : gametest::GameScene {
    explicit ConsentScene(const std::string& endpoint, int storedConsent = -1)
        : GameScene([&](const std::string& dir) {
              // The default of -1 leaves the key unwritten, so a player who was never asked can be
              // told apart from one with a stored 0 or 1.
              if (storedConsent >= 0) {
                  PlayerPrefs::SetInt("gdpr", storedConsent);
                  PlayerPrefs::Save();
              }
              if (endpoint.empty()) return;
              // The endpoint goes into the JSON without escaping, so it must hold no quotes or
              // backslashes. The stream is a temporary: it closes at the end of this statement,
              // and the file is complete before anything reads it.
              std::ofstream(dir + "/services.json") << R"({"geoEndpoint": ")" << endpoint << R"("})";
          }) {}
    // The scene must contain a GDPR component, because the result of the search is dereferenced
    // directly.
    GDPR& Consent() { return *engine::FindObjectOfType<GDPR>(); }
    // A panel reference that is empty counts as not shown, so a false result alone does not prove
    // that the panel exists.
    bool PanelShown() { return Consent().panelGDPR && Consent().panelGDPR->ActiveSelf(); }
    /// Frames with real waits between them until the check is done; the real seconds it took.
    double WaitForCheck(double limit = 6.0) {
        const auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        // The limit is in real seconds, not game time. Running into it is no failure here, so
        // callers that need a finished check must test CheckDone() themselves.
        while (!Consent().CheckDone() && elapsed() < limit) {
            h.Step();
            // The server answers from its own thread in real time. Without the pause the loop
            // would spin through far more game frames during the same wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return elapsed();
    }
};

}  // namespace

TEST(Consent, ServerAnswersDecideThePanel) {
    const struct {
        const char* name;
        Reply reply;
        const char* body;
        bool panel;
    } cases[] = {
        {"listed country", Reply::Good, R"({"countryCode":"DE","region":"BE"})", true},
        {"Spain", Reply::Good, R"({"countryCode":"ES","region":"MD"})", true},
        // Greece and Britain as look-up services spell them.
        {"Greece", Reply::Good, R"({"countryCode":"GR","region":"I"})", true},
        {"Britain", Reply::Good, R"({"countryCode":"GB","region":"ENG"})", true},
        {"unlisted country", Reply::Good, R"({"countryCode":"JP","region":"13"})", false},
        {"no region", Reply::Malformed, R"({"countryCode":"DE"})", true},
        {"not JSON", Reply::Malformed, "<html>hello</html>", true},
        {"server error", Reply::ServerError, "", true},
        {"huge answer", Reply::Huge, "", true},
    };
    std::vector<std::string> list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(c.reply, c.body);
        ConsentScene s(server.Url());
        list = s.Consent().euCountryList;
        EXPECT_TRUE(s.UI().Windows().Menu->Opened()) << "the menu does not wait for the look-up";
        s.WaitForCheck();
        ASSERT_TRUE(s.Consent().CheckDone());
        EXPECT_EQ(server.Requests(), 1);
        EXPECT_EQ(s.PanelShown(), c.panel);
    }
    // Each code asked for once: both spellings of Greece and Britain, Spain not twice.
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size());
    EXPECT_EQ(list.size(), 31u);
}

TEST(Consent, SlowOrSilentServersTimeOutToThePanelWhileTheMenuRuns) {
    for (Reply reply : {Reply::Slow, Reply::Silent}) {
        SCOPED_TRACE(reply == Reply::Slow ? "slow" : "silent");
        // JP is not a listed country, so this answer would keep the panel hidden if it were used.
        // A visible panel therefore proves that the look-up was cut off. The 6 s delay lies beyond
        // the 4.5 s allowed below, so the slow answer cannot arrive in time.
        LocalHttpServer server(reply, R"({"countryCode":"JP","region":"13"})", /*delay=*/6.0f);
        ConsentScene s(server.Url());
        ASSERT_TRUE(s.UI().Windows().Menu->Opened()) << "the first frame already shows the menu";
        EXPECT_TRUE(s.Consent().LookingUp());
        EXPECT_FALSE(s.PanelShown());
        // Frames keep running while the look-up is out (a tap on the menu works meanwhile).
        const int before = int(engine::Time::frameCount);
        const double took = s.WaitForCheck();
        // With 5 ms pauses a wait of 2.5 s has room for up to 500 frames. The bound of 20 leaves a
        // slow machine plenty of slack and still fails if the look-up blocks the game loop.
        EXPECT_GT(int(engine::Time::frameCount) - before, 20);
        ASSERT_TRUE(s.Consent().CheckDone());
        // The clock starts in WaitForCheck(), after the scene was built and its look-up begun, so
        // the measured time can be a little shorter than the time limit itself.
        EXPECT_GE(took, 2.5) << "cut at the time limit, not sooner";
        EXPECT_LT(took, 4.5) << "and not much later";
        EXPECT_TRUE(s.PanelShown()) << "a look-up that never answered counts as a failure";
    }
}

TEST(Consent, NoAddressUnreachableOrConsentOnRecord) {
    {
        ConsentScene s("");  // nothing configured: no request at all
        // No frames are run first: without an address the check must be finished by the time the
        // scene is built.
        EXPECT_TRUE(s.Consent().CheckDone());
        EXPECT_TRUE(s.PanelShown());
    }
    {
        // A port nothing listens on (a server that is gone).
        std::string url;
        { LocalHttpServer gone(Reply::Good); url = gone.Url(); }
        // The inner block has ended, so the server has closed its socket and its port refuses
        // connections. The address survives because it was copied out.
        ConsentScene s(url);
        s.WaitForCheck();
        EXPECT_TRUE(s.PanelShown());
    }
    {
        // Consent on record: never shown, whatever the answer.
        LocalHttpServer server(Reply::Good, R"({"countryCode":"DE","region":"BE"})");
        // DE is a listed country and would show the panel to a player without stored consent, so a
        // hidden panel can only come from the record.
        ConsentScene s(server.Url(), /*storedConsent=*/1);
        s.WaitForCheck();
        EXPECT_TRUE(s.Consent().CheckDone());
        EXPECT_FALSE(s.PanelShown());
        EXPECT_TRUE(s.Consent().Accepted());
    }
}

TEST(Consent, AcceptingThroughTheButtonIsRemembered) {
    {
        // With no endpoint the panel appears without any network traffic, so this test needs no
        // server.
        ConsentScene s("");
        ASSERT_TRUE(s.PanelShown());
        // The accept button is the panel's last-built button: find it by its label.
        engine::ui::Button* accept = nullptr;
        for (auto* b : s.Consent().panelGDPR->GetComponentsInChildren<engine::ui::Button>())
            if (auto* t = b->GetComponentInChildren<engine::ui::Text>(); t && t->GetText() == "ACCEPT") accept = b;
        s.Tap(accept);
        EXPECT_FALSE(s.PanelShown());
        EXPECT_TRUE(s.Consent().Accepted());
        // Dropping the values held in memory forces the next read to come from the file. Otherwise
        // the 1 could be read back without ever having been saved.
        PlayerPrefs::Reset();
        EXPECT_EQ(PlayerPrefs::GetInt("gdpr", 0), 1) << "written to disk at once";
        s.Consent().ShowGDPR();  // as the next launch's check does, read from the file
        EXPECT_FALSE(s.PanelShown()) << "remembered";
    }
}

TEST(Consent, UseForAllAndTheAlternativeList) {
    const struct {
        bool useForAll, useECCountry;
        std::vector<std::string> alt;
        const char* country;
        bool panel;
    } cases[] = {
        {true, true, {}, "JP", true},        // every country
        {false, false, {"JP"}, "JP", true},  // the alternative list
        {false, false, {"JP"}, "DE", false},
        {false, true, {"JP"}, "US", true},   // the built-in list starts with US
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        // The region is filler, but it has to be there: an answer without it yields no country.
        LocalHttpServer server(Reply::Good, std::string(R"({"countryCode":")") + c.country + R"(","region":"X"})");
        engine::Harness h;
        SetDataDir(h.DataDir());
        engine::GameObject* panel = engine::GameObject::Create("Panel");
        // The panel starts hidden, so finding it active later can only be the work of the check.
        panel->SetActive(false);
        GDPR* g = engine::GameObject::Create("GDPR")->AddComponent<GDPR>();
        g->useForAll = c.useForAll;
        g->useECCountry = c.useECCountry;
        g->altCountryList = c.alt;
        // The lists, flags and address are set before the first Step(), so the check runs with
        // this row's values.
        g->endpoint = server.Url();
        g->panelGDPR.Reset(panel);
        // At 5 ms a pass, 600 passes give the look-up at least 3 s of real time.
        for (int i = 0; i < 600 && !g->CheckDone(); ++i) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(g->CheckDone());
        // A failed look-up shows the panel too, so the rows that expect it would pass for the
        // wrong reason if the country were not compared as well.
        EXPECT_EQ(g->Country(), c.country);
        EXPECT_EQ(panel->ActiveSelf(), c.panel);
        SetDataDir("");
    }
}

TEST(Consent, SettingsFileOnlyTakesWebAddresses) {
    ServiceSettings s;
    std::string why;
    EXPECT_TRUE(ParseServiceSettings(R"({"geoEndpoint":"http://127.0.0.1:9/json"})", s, why)) << why;
    EXPECT_EQ(s.geoEndpoint, "http://127.0.0.1:9/json");
    for (const char* bad : {R"({"geoEndpoint":"file:///etc/passwd"})", R"({"geoEndpoint":5})", "[1]", "{"}) {
        // Fresh settings for every bad text, so an address left by an earlier parse cannot hide
        // one that was wrongly accepted.
        ServiceSettings t;
        EXPECT_FALSE(ParseServiceSettings(bad, t, why)) << bad;
        EXPECT_TRUE(t.geoEndpoint.empty());
    }
}

TEST(Connectivity, AlwaysConnectedAndGoesToTheMenuOnlyFromAMatch) {
    gametest::GameScene s;
    ConnetionChecker* c = ConnetionChecker::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->CheckIfConnect());
    EXPECT_TRUE(c->ConnectionIsOk());
    EXPECT_FALSE(c->GetGameObject()->ActiveSelf());
    MenuWindow& menu = *s.UI().Windows().Menu.Get();
    ASSERT_TRUE(menu.Opened());
    c->GoToMenu();
    s.h.Step();
    EXPECT_TRUE(menu.Opened()) << "in the menu: nothing happens";
    // Leaving the menu first is what makes the second GoToMenu() differ from the one above, which
    // must change nothing.
    menu.StartGame();
    s.h.StepFrames(5);
    ASSERT_FALSE(menu.Opened());
    c->GoToMenu();
    s.h.StepFrames(2);
    EXPECT_TRUE(menu.Opened());
    EXPECT_EQ(Map::Instance()->CurrentLevel(), nullptr) << "the match is over";
}

TEST(Consent, LeavingWhileTheLookUpIsOutDoesNotWaitForIt) {
    LocalHttpServer server(Reply::Silent);
    engine::HttpOptions options;
    // The limit is twice the 1.5 s allowed below. After the 200 ms pause about 2.8 s would remain,
    // so a destructor that sat out the limit would fail the test.
    options.timeoutSeconds = 3.0f;
    auto request = engine::HttpRequest::Get(server.Url(), options);
    // Gives the request time to connect and start waiting, so that the cancel meets a look-up in
    // progress and not one that has yet to begin.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(request->Done());
    const auto start = std::chrono::steady_clock::now();
    request.reset();  // as when the game quits with the look-up still out
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 1.5) << "the thread notices the cancel instead of running to the time limit";
    // Not a web address: refused at once, nothing sent.
    auto local = engine::HttpRequest::Get("file:///etc/hostname");
    ASSERT_TRUE(local->Done());
    EXPECT_EQ(local->Result().status, engine::HttpResult::Status::BadAddress);
}

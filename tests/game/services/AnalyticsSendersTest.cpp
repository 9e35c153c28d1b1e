// The analytics senders: what each service's file receives for the facade's
// events and the ad reports, the session and play-time counting, the map timer,
// the file's rotation, and that no report carries the player's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/GameScene.h"
#include "game/services/AM_Analytics.h"
#include "game/services/AdManager.h"
#include "game/services/FBSetup.h"
#include "game/services/FB_Analytics.h"
#include "game/services/GA_Analytics.h"
#include "game/services/MapTimeEvents.h"
#include "game/shell/Map.h"
#include "game/ui/MatchStart.h"
#include "game/ui/menu/MenuWindow.h"

using namespace game;
using json = nlohmann::ordered_json;

namespace {

// Runs the game or raises analytics events by hand, then reads the services' files back and checks
// their lines. The facade's events reach sender components, each with a file of its own holding
// one JSON object per line: main, progression, social or platform. The senders are flushed before
// a test reads those files, while the tests of the file class alone close it by leaving a scope.
// This reader is strict and throws on a damaged line, unlike AnalyticsFile::ReadLines, which skips
// it.
std::vector<json> Lines(const std::string& path) {
    std::vector<json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

/// The lines of `service`'s file whose event is `event`.
std::vector<json> Events(const std::string& service, const std::string& event) {
    // Keeps the order of the file and returns only the params. A file that can't be opened gives
    // an empty list, so a wrong service name shows up as a count of 0.
    std::vector<json> out;
    for (json& j : Lines(DataFile("analytics-" + service + ".jsonl")))
        if (j["event"] == event) out.push_back(j["params"]);
    return out;
}

struct Senders : gametest::GameScene {
    using GameScene::GameScene;
    // Dereferenced without a check, like the finds in FlushAll, so the scene must already hold the
    // senders.
    AM_Analytics& AM() { return *engine::FindObjectOfType<AM_Analytics>(); }
    void FlushAll() {
        AM().File().Flush();
        engine::FindObjectOfType<GA_Analytics>()->File().Flush();
        engine::FindObjectOfType<FB_Analytics>()->File().Flush();
        engine::FindObjectOfType<FBSetup>()->File().Flush();
    }
};

}  // namespace

TEST(AnalyticsSenders, AMatchFromTheMenuWritesEachServicesLines) {
    Senders s;
    // Set before the match starts, so that the events raised from here on have a name they could
    // leak.
    Saves::State().PlayerName = "Quinn Marlow";  // as renamed in the profile
    MenuWindow& menu = *s.UI().Windows().Menu.Get();
    menu.SelectedMap = MapType::BigCity;
    menu.SelectedPlayer = PlayerType::Nextbot;
    menu.StartGame();
    s.h.StepSeconds(4.2f);
    ReturnToMenu();
    // The map's time is reported when the map is destroyed, so a step follows the return to the
    // menu before the files are flushed and read.
    s.h.Step();
    s.FlushAll();

    // Main stream: the session, play time, menu openings, the level start, the map's time.
    const auto start = Events("main", "game_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["count"], 1);
    EXPECT_EQ(start[0]["session_number"], 1);
    const std::vector<std::string> defaults = {"total_playtime_min", "total_playtime_sec", "days_in_game",
                                               "session_number",     "user_level",         "last_level"};
    std::vector<std::string> keys;
    // The ordered JSON type keeps keys as they stand in the file. The plain type would sort them
    // by name, and the check of their order would mean nothing.
    for (auto it = start[0].begin(); it != start[0].end(); ++it) keys.push_back(it.key());
    // Only the first six keys are compared; the event's own values, such as the count, come after
    // them.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 6), defaults) << "DefaultData first, in order";
    EXPECT_EQ(Events("main", "total_playtime").size(), 1u) << "once at start, then every 60 s";
    EXPECT_EQ(Events("main", "main_menu").size(), 2u) << "launch and the way back";
    const auto level = Events("main", "level_start");
    ASSERT_EQ(level.size(), 1u);
    // The map goes out as the number of its enum value, while the player type goes out as its
    // name.
    EXPECT_EQ(level[0]["level"], int(MapType::BigCity));
    EXPECT_EQ(level[0]["playerType"], "Nextbot");
    const auto mapTime = Events("main", "map_playtime");
    ASSERT_EQ(mapTime.size(), 1u) << "the map's destruction reports its time";
    EXPECT_NEAR(mapTime[0]["BigCity"].get<double>(), 4.0, 1.0);

    // Progression: a design event and a progression event for the start.
    const auto design = Events("progression", "design");
    ASSERT_EQ(design.size(), 1u);
    // The level number is joined to the event name with nothing between them, as in LevelStart7.
    EXPECT_EQ(design[0]["eventId"], "LevelStart" + std::to_string(int(MapType::BigCity)));
    const auto progression = Events("progression", "progression");
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0]["status"], "Start");
    EXPECT_EQ(progression[0]["progression01"], FLATFACE_VERSION);
    EXPECT_EQ(progression[0]["progression02"], GA_Analytics::LevelDigits(int(MapType::BigCity)));
    // Social: the app's activation.
    EXPECT_EQ(Events("social", "fb_mobile_activate_app").size(), 1u);

    // No report names the player.
    for (const char* service : {"main", "progression", "social"}) {
        std::ifstream in(DataFile(std::string("analytics-") + service + ".jsonl"));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Without this check, a file that was never written would pass the search for the name.
        EXPECT_FALSE(text.empty()) << service;
        // The search runs over the raw text, so it covers keys and nested values as well as the
        // fields the tests know.
        EXPECT_EQ(text.find("Quinn"), std::string::npos) << service;
    }
}

TEST(AnalyticsSenders, LevelResultsTimeAndFourDigitLevels) {
    Senders s;
    s.h.StepSeconds(2.6f);
    // No level start in this run: the time counts from the start of the application.
    const int sinceStart = int(std::nearbyint(engine::Time::realtimeSinceStartup));
    Analytics::OnLevelFail.Raise(LevelFailData{7, "died", 0});
    // Raised after the failure on purpose: the failure has no start to count from, while the
    // completion below counts from this one.
    Analytics::OnLevelStart.Raise(7, PlayerType::Human);
    s.h.StepSeconds(3.0f);
    Analytics::OnLevelComplete.Raise(LevelCompleteData{7, 0});
    s.FlushAll();

    const auto fail = Events("main", "level_fail");
    ASSERT_EQ(fail.size(), 1u);
    EXPECT_EQ(fail[0]["time_spent"], sinceStart);
    EXPECT_EQ(fail[0]["reason"], "died");
    const auto complete = Events("main", "level_complete");
    ASSERT_EQ(complete.size(), 1u);
    // Exactly the 3 s stepped since the level start, not the time since the application began.
    EXPECT_EQ(complete[0]["time_spent"], 3);
    std::vector<std::string> ids;
    for (const json& d : Events("progression", "design")) ids.push_back(d["eventId"]);
    // The design events stand in the order they were raised, with the failure before the start.
    EXPECT_EQ(ids, (std::vector<std::string>{"LevelFail7", "LevelStart7", "LevelWin7"}));
    // Level 7 is padded with zeros to four digits. A number that already has four, such as 1234,
    // is left as it is.
    for (const json& p : Events("progression", "progression")) EXPECT_EQ(p["progression02"], "0007");
    const auto achieved = Events("social", "fb_mobile_level_achieved");
    ASSERT_EQ(achieved.size(), 1u);
    // Completing level 7 reports 8, the level reached and not the one finished.
    EXPECT_EQ(achieved[0]["to"], 8);
    EXPECT_EQ(GA_Analytics::LevelDigits(1234), "1234");
}

TEST(AnalyticsSenders, EveryFacadeEventHasItsLine) {
    Senders s;
    Analytics::OnLevelRestart.Raise(3);
    Analytics::OnCurrencyGained.Raise(CurrencyGainedData{"gold", "round", 150, 2});
    Analytics::OnCurrencySpent.Raise(CurrencySpentData{"weapon", "Rifle", 900, 1});
    Analytics::OnRewardedAdShown.Raise("GetFreeGold");
    Analytics::OnQuestsWindowOpened.Raise();
    Analytics::OnQuestRewardCollected.Raise(QuestItemData{"q1"});
    Analytics::OnQuestGet.Raise(QuestItemData{"q2"});
    Analytics::OnQuestCompleted.Raise(QuestItemData{"q3"});
    Analytics::OnRankProgress.Raise(PlayerType::Human, 4);
    s.FlushAll();
    // Reading with at(0) throws when the line is missing, so a lost event fails the test instead
    // of reading past the end of an empty list.
    EXPECT_EQ(Events("main", "level_restart").at(0)["level"], 3);
    const json gained = Events("main", "currency_gained").at(0);
    EXPECT_EQ(gained["currency"], "gold");
    EXPECT_EQ(gained["amount"], 150);
    EXPECT_EQ(Events("main", "currency_spent").at(0)["price"], 900);
    EXPECT_EQ(Events("main", "rewarded_ad_shown").at(0)["placement"], "GetFreeGold");
    EXPECT_EQ(Events("main", "quests_window_opened").size(), 1u);
    EXPECT_EQ(Events("main", "quest_reward_collected").at(0)["id"], "q1");
    // The first start reports the day's quests before the raised one.
    EXPECT_EQ(Events("main", "quest_get").back()["id"], "q2");
    EXPECT_EQ(Events("main", "quest_completed").at(0)["id"], "q3");
    // The player type's name is the key and the rank is its value.
    EXPECT_EQ(Events("main", "rank_progress").at(0)["Human"], "4") << "the rank as a decimal string";
}

TEST(AnalyticsSenders, AdReportsGoToThePlatformFile) {
    Senders s;
    AnalyticsData params = {{"ad_platform", std::string("local")}, {"value", 0.01}};
    // Raised straight on the static events, so no video has to be shown for the platform file to
    // get its lines.
    AdManager::OnImpressionReported.Raise("ad_impression", params);
    AdRevenueRecord r;
    r.networkName = "Local";
    r.source = "local";
    r.revenue = 0.01;
    r.parameters = {{"placement", std::string("GetFreeGold")}};
    AdManager::OnAdRevenueTracked.Raise(r);
    s.FlushAll();
    const auto impression = Events("platform", "ad_impression");
    ASSERT_EQ(impression.size(), 1u);
    EXPECT_EQ(impression[0]["ad_platform"], "local");
    const auto revenue = Events("platform", "ad_revenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["networkName"], "Local");
    // The record's parameters are written next to the network name, not nested in an object of
    // their own.
    EXPECT_EQ(revenue[0]["placement"], "GetFreeGold");
    EXPECT_TRUE(engine::FindObjectOfType<FBSetup>()->Available());
}

TEST(AnalyticsSenders, PlayTimeAddsUpAcrossRunsAndTheMapTimerRestartsOnPause) {
    // Puts a saved total of 86400 s, which is one full day or 1440 minutes, in place before the
    // senders read it.
    Senders s([](const std::string&) { PlayerPrefs::SetString("total_playtime_sec", "86400"); });
    EXPECT_EQ(Analytics::TotalPlaytimeSec(), 86400) << "a new run does not start the total over";
    s.UI().Windows().Menu->StartGame();
    s.h.StepSeconds(61.0f, 0.1f);
    // The total grows by the full minute; the odd second of the 61 is not in it yet.
    EXPECT_EQ(Analytics::TotalPlaytimeSec(), 86400 + 60);
    s.AM().File().Flush();
    const auto minutes = Events("main", "total_playtime");
    ASSERT_EQ(minutes.size(), 2u);
    // 86460 s divided by 60 is 1441 minutes. One full day has passed, so the player is in day 2.
    EXPECT_EQ(minutes[1]["minutes_total"], 1441);
    EXPECT_EQ(minutes[1]["days_in_game"], 2);

    MapTimeEvents* timer = engine::FindObjectOfType<MapTimeEvents>();
    ASSERT_NE(timer, nullptr) << "every loaded map has its timer";
    // A pause reports the time so far and sets the timer back to zero, so this one map leaves two
    // lines in the file.
    timer->OnApplicationPause(true);
    EXPECT_EQ(timer->mapTime, 0.0f);
    s.h.StepSeconds(2.05f, 0.1f);
    ReturnToMenu();
    s.h.Step();
    s.AM().File().Flush();
    const auto maps = Events("main", "map_playtime");
    ASSERT_EQ(maps.size(), 2u);
    // The first line comes from the pause and holds the 61 s played before it. The key is the name
    // of the map chosen in the menu.
    EXPECT_NEAR(maps[0][EnumName(s.UI().Windows().Menu->SelectedMap)].get<double>(), 61.0, 1.0);
    EXPECT_NEAR(maps[1][EnumName(s.UI().Windows().Menu->SelectedMap)].get<double>(), 2.0, 0.5)
        << "after a pause only the later time";
}

// A crash or a full disk can leave a line without its end: the reader skips it, and the
// next line written starts on a line of its own (the torn part is cut).
TEST(AnalyticsFile, WritesWholeLinesAndTheReaderSkipsATornOne) {
    engine::Harness h;
    SetDataDir(h.DataDir());
    const std::string path = DataFile("analytics-torn.jsonl");
    // The last line stops in the middle of a number and has no line end. The stream is a
    // temporary, so the file is closed before anything reads it.
    std::ofstream(path) << "{\"event\":\"a\"}\n{\"event\":\"b\"}\n{\"time\":16";
    auto events = [&] {
        std::vector<std::string> out;
        // Reads the file again on each call, so the same lambda shows it before and after the new
        // line is written.
        for (const std::string& line : AnalyticsFile::ReadLines(path)) out.push_back(json::parse(line)["event"].get<std::string>());
        return out;
    };
    EXPECT_EQ(events(), (std::vector<std::string>{"a", "b"}));
    {
        // The inner scope closes the file, so its line is on disk before the next read.
        AnalyticsFile f("torn");
        f.Report("c", {});
    }
    // If the torn part stayed, the new object would be glued to it on one line and a reader would
    // lose both.
    EXPECT_EQ(events(), (std::vector<std::string>{"a", "b", "c"}));
    const auto all = Lines(path);  // every line of the file parses
    EXPECT_EQ(all.size(), 3u);
    SetDataDir("");
}

TEST(AnalyticsFile, RotatesAtItsCapAndKeepsThePlayersNameOut) {
    engine::Harness h;
    SetDataDir(h.DataDir());
    Saves::EnsureLoaded();
    // Set before any line is reported, because the file has to know which name to keep out.
    Saves::State().PlayerName = "Mira Quill";
    {
        // A cap of 400 bytes is far too small for 40 lines, so the file has to rotate while they
        // are written.
        AnalyticsFile f("test", 400);
        for (int i = 0; i < 40; ++i)
            f.Report("e", {{"i", i}, {"note", std::string(i == 3 ? "hello Mira Quill" : "plain")}});
    }
    const std::string path = DataFile("analytics-test.jsonl");
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::exists(path));
    ASSERT_TRUE(fs::exists(path + ".1"));
    // Neither file may exceed the cap, so the rotation has to come before the line that would not
    // fit, not after it.
    EXPECT_LE(fs::file_size(path), 400u);
    EXPECT_LE(fs::file_size(path + ".1"), 400u);
    const auto last = Lines(path);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back()["params"]["i"], 39) << "the newest lines are in the live file";
    // Read as a 64-bit number, because a value this large does not fit into 32 bits.
    EXPECT_GT(last.back()["time"].get<int64_t>(), 1600000000000);
    // Line 3 rotated away long ago; write it again into a fresh file to read it.
    {
        AnalyticsFile g("name");
        // The name sits in the middle of a longer text, so comparing whole values would miss it.
        // The line itself is kept, with a marker where the name was.
        g.Report("e", {{"note", std::string("hello Mira Quill")}});
    }
    std::ifstream in(DataFile("analytics-name.jsonl"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching for the first name alone also catches a name that was only partly replaced.
    EXPECT_EQ(text.find("Mira"), std::string::npos) << text;
    EXPECT_NE(text.find("<redacted>"), std::string::npos);
    // The loaded save and the data folder are global, so both are cleared, or a later test would
    // start with this name.
    Saves::Unload();
    SetDataDir("");
}

TEST(AnalyticsSenders, TheMatchReportCountsWhatTheFilesEndWith) {
    // Quitting in a match: the map's time is reported as the quit begins, so the
    // report written then counts it, and the map's destruction adds no second line.
    Senders s;
    MenuWindow& menu = *s.UI().Windows().Menu.Get();
    menu.SelectedMap = MapType::BigCity;
    menu.StartGame();
    s.h.StepSeconds(3.2f);
    s.h.GetScene().BroadcastApplicationQuit();
    // Taken after the quit was announced but before the map is destroyed. Its numbers have to
    // match files that are only read at the end.
    const json report = json::parse(s.app->SummaryJson())["analytics"];
    // Destroying a map normally reports its time, as the return to the menu does. Here the quit
    // has already done so, and exactly one line may remain.
    Map::Instance()->DestroyMap();
    s.h.Step();
    s.FlushAll();
    ASSERT_EQ(Events("main", "map_playtime").size(), 1u);
    EXPECT_NEAR(Events("main", "map_playtime")[0]["BigCity"].get<double>(), 3.0, 1.0);
    for (const char* service : {"main", "progression", "social"}) {
        ASSERT_TRUE(report.contains(service)) << service;
        // The report holds one number of lines per service. Any line written after it was made
        // would make the file longer than the report says.
        EXPECT_EQ(report[service].get<size_t>(), Lines(DataFile(std::string("analytics-") + service + ".jsonl")).size())
            << service;
    }
}

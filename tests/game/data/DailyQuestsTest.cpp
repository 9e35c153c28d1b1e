// The daily quests' bookkeeping: which event advances which quest, completion
// and rewards paid once, the sets moving on at local midnight (and on any other
// date the clock is moved to), and the endless quests once the regular list is used up.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>

#include "engine/testing/Harness.h"
#include "game/data/Analytics.h"
#include "game/data/Configuration.h"
#include "game/data/DailyQuests.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"

using namespace game;
using nlohmann::json;

namespace {

/// Unix time of a local wall-clock moment.
int64_t Local(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 leaves it to mktime to find out whether summer time applies on that date; a fixed 0 would
    // put summer moments an hour off where clocks change.
    tm.tm_isdst = -1;
    return int64_t(std::mktime(&tm));
}

// Builds one entry of the configuration's quest lists. With the default target of 2, one event
// leaves a quest unfinished and the second completes it.
json Quest(const std::string& id, const char* type, json data, int target = 2, int gold = 100) {
    return {{"Title", "Do it <x> times"}, {"Type", type}, {"Data", std::move(data)},
            {"TargetValue", target}, {"GoldReward", gold}, {"Id", id}};
}

/// A fresh data folder, the game's configuration with the quest lists replaced, and a clock
/// the test sets.
struct QuestsFixture {
    // Outlives the destructor's body, so its data folder is still there while the fixture puts the
    // global state back.
    engine::Harness h;
    int64_t now = Local(2026, 12, 25, 12);
    explicit QuestsFixture(json regular, json endless = json::array({Quest("e0", "SpinFortuneWheel", json::object()),
                                                                      Quest("e1", "SpinFortuneWheel", json::object()),
                                                                      Quest("e2", "SpinFortuneWheel", json::object())})) {
        std::ifstream in(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        json config = json::parse(in);
        config["Quests"] = std::move(regular);
        config["EndlessQuests"] = std::move(endless);
        const std::string path = h.DataDir() + "/quests-configuration.json";
        std::ofstream(path) << config.dump();
        Configuration::SetPath(path);
        EXPECT_TRUE(Configuration::Load());
        // The folder is switched before the cached state is dropped and loaded again; state left
        // by an earlier test would otherwise leak into this one.
        SetDataDir(h.DataDir());
        Saves::Unload();
        PlayerPrefs::Reset();
        Saves::EnsureLoaded();
        // The lambda reads the member on each call, so assigning to now moves the quests' clock at
        // once. It holds this, so the fixture must stay where it was built.
        DailyQuests::SetClockForTests([this] { return now; });
    }
    ~QuestsFixture() {
        // The clock goes first because it points into this object. The rest drops the state and
        // turns both paths away from the harness's folder, which holds the replaced configuration.
        DailyQuests::SetClockForTests({});
        Saves::Unload();
        PlayerPrefs::Reset();
        SetDataDir("");
        Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        Configuration::Release();
    }
    /// A new launch reading the disk.
    void Relaunch() {
        // Nothing is saved on the way, so what was not yet on disk is lost. The clock and the
        // replaced configuration stay as they are.
        Saves::Unload();
        PlayerPrefs::Reset();
        SetDataDir(h.DataDir());
        Saves::EnsureLoaded();
    }
    std::vector<std::string> ActiveIds() {
        std::vector<std::string> ids;
        for (const QuestInfoPreset& q : DailyQuests::ActiveQuests()) ids.push_back(q.Id);
        return ids;
    }
    std::vector<int> Progress() {
        return {DailyQuests::GetTaskValue(0), DailyQuests::GetTaskValue(1), DailyQuests::GetTaskValue(2)};
    }
};

std::string RegularId(int i) {
    std::string id = "r";
    id += char('a' + i);
    return id;
}

/// One quest of every kind, three to a set, each matched by the event the game sends below.
json EveryKind() {
    // The order decides the sets: entries 0 to 2 are set 0, 3 to 5 set 1, and so on. The two Kill
    // quests stand in sets 1 and 3, so they are not active together. Inserting an entry shifts the
    // set numbers the tests use.
    return json::array({
        Quest("win", "WinRound", {{"PlayerType", "Human"}}),
        Quest("start", "StartMatch", {{"PlayerType", "None"}}),
        Quest("humanRank", "GetPlayerRank", {{"RankId", 5}}),
        Quest("kill", "Kill", {{"TargetType", "Human"}}),
        Quest("nextbotRank", "GetNextbotRank", {{"RankId", 5}}),
        Quest("spin", "SpinFortuneWheel", json::object()),
        Quest("pickup", "PickUpWeapon", {{"WeaponId", "Weapon_3"}}),
        Quest("buy", "BuyWeapon", {{"WeaponId", -1}}),
        Quest("map", "OpenMap", {{"MapId", "BigCity"}}),
        Quest("social", "SubcribeSocial", {{"SocialType", "YouTube"}}),
        Quest("ads", "WatchAds", {{"Type", "RewardedVideo"}}),
        Quest("kill2", "Kill", {{"TargetType", "Nextbot"}}),
    });
}

struct Event {
    QuestType kind;
    std::any value;
    const char* advances;  // the quest id it must advance
};

/// What the game's raisers send (the value types they box).
std::vector<Event> GameEvents() {
    // std::any gives a value back only under its exact type, so the types matter: weapons and maps
    // travel as int, while sides, social networks and ad kinds travel as enums. StartMatch carries
    // Nextbot although its quest says None, and rank 2 counts for a quest with RankId 5.
    return {
        {QuestType::WinRound, PlayerType::Human, "win"},
        {QuestType::StartMatch, PlayerType::Nextbot, "start"},
        {QuestType::GetPlayerRank, 2, "humanRank"},
        {QuestType::Kill, PlayerType::Human, "kill"},
        {QuestType::GetNextbotRank, 5, "nextbotRank"},
        {QuestType::SpinFortuneWheel, std::any(), "spin"},
        {QuestType::PickUpWeapon, int(LootType::Weapon_3), "pickup"},
        {QuestType::BuyWeapon, int(LootType::Weapon_9), "buy"},
        {QuestType::OpenMap, int(MapType::BigCity), "map"},
        {QuestType::SubcribeSocial, SocialType::YouTube, "social"},
        {QuestType::WatchAds, AdType::RewardedVideo, "ads"},
        {QuestType::Kill, PlayerType::Nextbot, "kill2"},
    };
}

}  // namespace

TEST(DailyQuests, EachKindAdvancesOnItsOwnEventOnly) {
    QuestsFixture f(EveryKind());
    // Every set in turn; every event the game sends, once each: exactly the quest it names
    // moves, by exactly one.
    for (int set = 0; set < 4; ++set) {
        // Writing the start index picks the set without moving the clock: set 2 starts at 6 and
        // holds pickup, buy and map.
        PlayerPrefs::SetInt("QuestsStartIndex", set * 3);
        // Progress is kept by slot, not by quest id, so the counts of the previous set would carry
        // over into this one.
        for (int slot = 0; slot < 3; ++slot) DailyQuests::ResetTaskValue(slot);
        const std::vector<std::string> ids = f.ActiveIds();
        for (const Event& e : GameEvents()) {
            // Taken before each event, so the check is on the change. In set 1 the human Kill
            // raises slot 0 from 0 to 1, and the nextbot Kill later in the list leaves it at 1.
            const std::vector<int> before = f.Progress();
            const DailyQuests::Report r = DailyQuests::Advance(e.kind, e.value);
            for (int slot = 0; slot < 3; ++slot) {
                const int expected = before[size_t(slot)] + (ids[size_t(slot)] == e.advances ? 1 : 0);
                EXPECT_EQ(DailyQuests::GetTaskValue(slot), expected)
                    << "set " << set << ", event for " << e.advances << ", quest " << ids[size_t(slot)];
            }
            // Nine of the twelve events belong to other sets; for those the report must carry a
            // negative slot.
            const bool here = std::find(ids.begin(), ids.end(), e.advances) != ids.end();
            EXPECT_EQ(r.slot >= 0, here) << e.advances;
        }
    }
}

TEST(DailyQuests, ValuesThatDoNotMatchAdvanceNothing) {
    QuestsFixture f(EveryKind());
    const struct {
        int set;
        QuestType kind;
        std::any value;
        bool advances;
    } cases[] = {
        {0, QuestType::WinRound, PlayerType::Nextbot, false},      // a human win quest
        {0, QuestType::WinRound, PlayerType::Human, true},
        {0, QuestType::StartMatch, PlayerType::SuperTitan, true},  // None takes any side
        {0, QuestType::GetPlayerRank, 5, true},                    // RankId 5 counts shown ranks up to 5
        {0, QuestType::GetPlayerRank, 6, false},
        {0, QuestType::WinRound, std::string("Human"), false},     // a value of a type no raiser sends
        {1, QuestType::Kill, PlayerType::Nextbot, false},          // set 1 kills humans
        {2, QuestType::PickUpWeapon, int(LootType::Weapon_4), false},
        {2, QuestType::BuyWeapon, int(LootType::Weapon_17), true}, // -1: every weapon
        {2, QuestType::OpenMap, int(MapType::Hotel), false},
        {3, QuestType::SubcribeSocial, SocialType::Diskord, false},
        {3, QuestType::WatchAds, AdType::Interstitial, false},
    };
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("QuestsStartIndex", c.set * 3);
        for (int slot = 0; slot < 3; ++slot) DailyQuests::ResetTaskValue(slot);
        const DailyQuests::Report r = DailyQuests::Advance(c.kind, c.value);
        // Every case sends a kind its set contains, so typeActive is true even where the value
        // does not match; slot is what tells whether anything advanced.
        EXPECT_TRUE(r.typeActive);
        EXPECT_EQ(r.slot >= 0, c.advances) << EnumName(c.kind) << " in set " << c.set;
        EXPECT_EQ(f.Progress() != std::vector<int>({0, 0, 0}), c.advances);
    }
    // A kind no active quest has: nothing, not even a redraw.
    PlayerPrefs::SetInt("QuestsStartIndex", 0);
    // Set 0 holds win, start and humanRank, so an ad event finds no quest of its kind, which is
    // reported differently from a mismatched value.
    EXPECT_FALSE(DailyQuests::Advance(QuestType::WatchAds, AdType::RewardedVideo).typeActive);
}

TEST(DailyQuests, TwinQuestsAdvanceTheLowerSlotAndCompletionPaysOnce) {
    QuestsFixture f(json::array({Quest("a", "Kill", {{"TargetType", "Human"}}, 2, 100),
                                 Quest("b", "Kill", {{"TargetType", "Human"}}, 2, 70),
                                 Quest("c", "SpinFortuneWheel", json::object(), 1, 40)}));
    std::vector<std::string> completed, collected;
    const auto t1 = Analytics::OnQuestCompleted.Subscribe([&](const QuestItemData& d) { completed.push_back(d.Id); });
    const auto t2 = Analytics::OnQuestRewardCollected.Subscribe([&](const QuestItemData& d) { collected.push_back(d.Id); });
    Saves::State().Coins = 10;

    EXPECT_EQ(DailyQuests::CollectReward(0, 1), 0) << "nothing before the target";
    for (int i = 0; i < 4; ++i) DailyQuests::Advance(QuestType::Kill, PlayerType::Human);
    EXPECT_EQ(f.Progress(), std::vector<int>({4, 0, 0})) << "past the target it keeps counting, in slot 0 only";
    EXPECT_EQ(completed, std::vector<std::string>{"a"}) << "completion is reported once";
    EXPECT_TRUE(DailyQuests::AnyRewardWaiting());
    EXPECT_TRUE(DailyQuests::AnyOpen());

    EXPECT_EQ(DailyQuests::CollectReward(0, 3), 300) << "tripled";
    EXPECT_EQ(DailyQuests::CollectReward(0, 1), 0) << "and never again";
    EXPECT_EQ(DailyQuests::CollectReward(0, 3), 0);
    EXPECT_EQ(Saves::State().Coins, 310);
    EXPECT_FALSE(DailyQuests::AnyRewardWaiting());
    DailyQuests::Advance(QuestType::SpinFortuneWheel, {});
    EXPECT_EQ(DailyQuests::CollectReward(2, 1), 40);
    EXPECT_EQ(collected, (std::vector<std::string>{"a", "c"}));

    // The gold and the taken mark were saved together.
    f.Relaunch();
    EXPECT_EQ(Saves::State().Coins, 350);
    EXPECT_TRUE(DailyQuests::GetTaskRewardReceived(0));
    EXPECT_EQ(DailyQuests::CollectReward(0, 1), 0);
    Analytics::OnQuestCompleted.Unsubscribe(t1);
    Analytics::OnQuestRewardCollected.Unsubscribe(t2);
}

TEST(DailyQuests, SetsMoveOnAtLocalMidnightThenTheEndlessOnesRepeat) {
    // Seven regular quests: sets 0-2 and 3-5, then the endless 0-2 from the third day on.
    json regular = json::array();
    // The seventh quest, rg, cannot fill a set by itself, so the third day goes to the endless
    // list instead of showing a short set.
    for (int i = 0; i < 7; ++i) regular.push_back(Quest(RegularId(i), "SpinFortuneWheel", json::object()));
    QuestsFixture f(regular);
    f.now = Local(2026, 12, 25, 23, 59, 50);
    EXPECT_FALSE(DailyQuests::PrepareForDay()) << "the first start sets the day up";
    EXPECT_EQ(f.ActiveIds(), (std::vector<std::string>{"ra", "rb", "rc"}));
    EXPECT_EQ(DailyQuests::PeriodEnd(), Local(2026, 12, 26, 0));
    EXPECT_EQ(DailyQuests::SecondsLeft(), 10);
    // Two spins meet slot 0's target of 2, so the day ends with progress and a taken reward that
    // midnight has to clear.
    DailyQuests::Advance(QuestType::SpinFortuneWheel, {});
    DailyQuests::Advance(QuestType::SpinFortuneWheel, {});
    ASSERT_EQ(DailyQuests::CollectReward(0, 1), 100);

    f.now = Local(2026, 12, 25, 23, 59, 59);
    EXPECT_FALSE(DailyQuests::PrepareForDay());
    EXPECT_EQ(f.Progress(), std::vector<int>({2, 0, 0}));

    f.now = Local(2026, 12, 26, 0, 0, 1);
    EXPECT_TRUE(DailyQuests::PrepareForDay());
    EXPECT_EQ(f.ActiveIds(), (std::vector<std::string>{"rd", "re", "rf"}));
    EXPECT_EQ(f.Progress(), std::vector<int>({0, 0, 0}));
    EXPECT_FALSE(DailyQuests::GetTaskRewardReceived(0));
    EXPECT_FALSE(DailyQuests::PrepareForDay()) << "once a day";

    for (int day = 27; day <= 28; ++day) {
        f.now = Local(2026, 12, day, 9);
        EXPECT_TRUE(DailyQuests::PrepareForDay());
        EXPECT_EQ(f.ActiveIds(), (std::vector<std::string>{"e0", "e1", "e2"})) << "day " << day;
    }
    // A month later on the same day of the month is still a later day.
    f.now = Local(2027, 1, 28, 9);
    EXPECT_TRUE(DailyQuests::PrepareForDay());
}

TEST(DailyQuests, AnotherDateEitherWayBringsTheNextSetAndNoRewardIsPaidTwice) {
    json regular = json::array();
    for (int i = 0; i < 15; ++i) regular.push_back(Quest(RegularId(i), "SpinFortuneWheel", json::object()));
    QuestsFixture f(regular);
    auto completeAndCollect = [&] {
        DailyQuests::Advance(QuestType::SpinFortuneWheel, {});
        DailyQuests::Advance(QuestType::SpinFortuneWheel, {});
        return DailyQuests::CollectReward(0, 1);
    };
    f.now = Local(2026, 12, 25, 10);
    DailyQuests::PrepareForDay();
    ASSERT_EQ(completeAndCollect(), 100);
    const int coins = Saves::State().Coins;

    // One launch with the clock far ahead, then the real date again: each date brings a set,
    // so the quests do not wait for 2100.
    struct Step { int64_t at; const char* set; };
    for (Step step : {Step{Local(2100, 6, 1, 9), "rd"}, Step{Local(2026, 12, 26, 9), "rg"},
                      Step{Local(2026, 12, 25, 18), "rj"}}) {
        f.now = step.at;
        f.Relaunch();
        EXPECT_TRUE(DailyQuests::PrepareForDay()) << step.set;
        EXPECT_EQ(f.ActiveIds()[0], step.set);
        EXPECT_EQ(f.Progress(), std::vector<int>({0, 0, 0})) << step.set;
        EXPECT_GE(DailyQuests::SecondsLeft(), 0);
        EXPECT_LE(DailyQuests::SecondsLeft(), 24 * 3600) << step.set;
        ASSERT_TRUE(Saves::Save());
    }
    // Within one date the clock may move either way: the set, its progress and its paid reward stay.
    DailyQuests::Advance(QuestType::SpinFortuneWheel, {});
    DailyQuests::Advance(QuestType::SpinFortuneWheel, {});
    ASSERT_EQ(DailyQuests::CollectReward(0, 1), 100);
    ASSERT_TRUE(Saves::Save());
    for (int64_t at : {Local(2026, 12, 25, 1), Local(2026, 12, 25, 23)}) {
        f.now = at;
        f.Relaunch();
        EXPECT_FALSE(DailyQuests::PrepareForDay());
        EXPECT_EQ(f.ActiveIds()[0], "rj");
        EXPECT_EQ(f.Progress(), std::vector<int>({2, 0, 0}));
        EXPECT_EQ(DailyQuests::CollectReward(0, 1), 0) << "paid once";
    }
    EXPECT_EQ(Saves::State().Coins, coins + 100);
    // A refresh on a moved clock gives the next set, and the same date does not give another.
    DailyQuests::Refresh();
    EXPECT_EQ(f.ActiveIds()[0], "rm");
    EXPECT_FALSE(DailyQuests::PrepareForDay());
    EXPECT_EQ(f.ActiveIds()[0], "rm");
}

TEST(DailyQuests, ProgressSurvivesARelaunchAndADamagedPeriodEndKeepsIt) {
    QuestsFixture f(EveryKind());
    DailyQuests::PrepareForDay();
    DailyQuests::Advance(QuestType::WinRound, PlayerType::Human);
    ASSERT_TRUE(Saves::Save());
    f.Relaunch();
    EXPECT_EQ(f.Progress(), std::vector<int>({1, 0, 0}));
    // Text that is no time at all. Treating it as a period already over would replace the set and
    // clear the progress; instead the end is worked out again from the fixture's noon, giving the
    // coming midnight.
    PlayerPrefs::SetString("QuestsTimeToComplete", "tomorrow, perhaps");
    EXPECT_FALSE(DailyQuests::PrepareForDay());
    EXPECT_EQ(DailyQuests::PeriodEnd(), Local(2026, 12, 26, 0));
    EXPECT_EQ(f.Progress(), std::vector<int>({1, 0, 0}));
}

// The game event facade: counters, the default report data and event raising.
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "game/data/Analytics.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"

using namespace game;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override {
        // The listeners the tests subscribed hold their locals: none may outlive the test.
        Analytics::ResetForTests();
        SetDataDir("");
    }
    void Restart() {
        Saves::Unload();
        PlayerPrefs::Reset();
        Analytics::ResetForTests();
        SetDataDir(h.DataDir());
    }
    engine::Harness h;
};

// Returns the first entry with the key. std::get also checks the stored type, because it throws
// when the value holds a type other than T.
template <typename T>
T Value(const AnalyticsData& d, const std::string& key) {
    for (const auto& [k, v] : d)
        if (k == key) return std::get<T>(v);
    // ADD_FAILURE is used because the fatal gtest macros return without a value and so do not
    // compile in a function that returns T.
    ADD_FAILURE() << "no " << key;
    return T{};
}

}  // namespace

TEST_F(AnalyticsTest, FirstLaunchDefaultData) {
    const AnalyticsData d = Analytics::DefaultData();
    std::vector<std::string> keys;
    for (const auto& [k, v] : d) keys.push_back(k);
    // Comparing whole vectors pins the order of the keys as well as their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"total_playtime_min", "total_playtime_sec", "days_in_game",
                                              "session_number", "user_level", "last_level"}));
    EXPECT_EQ(Value<int64_t>(d, "total_playtime_min"), 0);
    EXPECT_EQ(Value<int64_t>(d, "total_playtime_sec"), 0);
    EXPECT_EQ(Value<int>(d, "days_in_game"), 1);
    EXPECT_EQ(Value<int>(d, "session_number"), 1);
    EXPECT_EQ(Value<int>(d, "user_level"), 0);
    EXPECT_EQ(Value<int>(d, "last_level"), 1);
    // Further uses in the same run count no more sessions; the next launch does.
    EXPECT_EQ(Analytics::SessionNumber(), 1);
    // The save must come before Restart, which resets the preferences in memory. Only the written
    // session count can make the next launch number 2.
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(Analytics::SessionNumber(), 2);
}

TEST_F(AnalyticsTest, PlayTimeInMinutesAndRoundedDays) {
    struct Case { int64_t seconds; int64_t minutes; int days; };
    // Days are the play time divided by 86400, rounded with halves going to the even number, plus
    // one. So 43200 s is 0.5, rounds to 0 and gives day 1; 129600 s is 1.5, rounds to 2 and gives
    // 3; 216000 s is 2.5, also rounds to 2 and gives 3. Minutes are cut, not rounded.
    for (Case c : {Case{0, 0, 1}, Case{59, 0, 1}, Case{43200, 720, 1}, Case{43201, 720, 2}, Case{129600, 2160, 3},
                   Case{216000, 3600, 3}, Case{86399, 1439, 2}}) {
        Analytics::SetTotalPlaytimeSec(c.seconds);
        EXPECT_EQ(PlayerPrefs::GetString("total_playtime_sec"), std::to_string(c.seconds));
        EXPECT_EQ(Analytics::TotalPlaytimeMin(), c.minutes) << c.seconds;
        EXPECT_EQ(Analytics::DaysInGame(), c.days) << c.seconds;
    }
    // A value the facade did not write counts as no play time.
    PlayerPrefs::SetString("total_playtime_sec", "12 minutes");
    // The leading 12 must not be picked up: the whole text has to be a number.
    EXPECT_EQ(Analytics::TotalPlaytimeSec(), 0);
}

TEST_F(AnalyticsTest, EventsReachSubscribersAndSkipWithoutThem) {
    Analytics::OnMenuOpen.Raise();  // nobody listens: nothing happens
    int menuOpens = 0;
    std::vector<std::pair<int, PlayerType>> starts;
    auto t1 = Analytics::OnMenuOpen.Subscribe([&] { ++menuOpens; });
    auto t2 = Analytics::OnLevelStart.Subscribe([&](int map, PlayerType side) { starts.emplace_back(map, side); });
    Analytics::OnMenuOpen.Raise();
    Analytics::OnMenuOpen.Raise();
    Analytics::OnLevelStart.Raise(int(MapType::Hotel), PlayerType::Nextbot);
    EXPECT_EQ(menuOpens, 2);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], (std::pair{10, PlayerType::Nextbot}));
    Analytics::OnMenuOpen.Unsubscribe(t1);
    Analytics::OnMenuOpen.Raise();
    EXPECT_EQ(menuOpens, 2);
    // The hub outlives the test: a handler left on it would write to these locals later.
    Analytics::OnLevelStart.Unsubscribe(t2);
}

// Shared tool functions: the label formatters, the shuffle and the list helpers.
#include <gtest/gtest.h>

#include <cmath>

#include <map>

#include "engine/core/Core.h"
#include "engine/testing/Harness.h"
#include "game/tools/ArrayTools.h"
#include "game/tools/SceneObjectsTools.h"
#include "game/tools/TravelRecord.h"
#include "game/tools/UITools.h"

using namespace game;

// Values under 1000 are printed whole. Above that, a scaled value under 10 keeps two decimals and
// a larger one keeps one, with trailing zeros dropped: 1234 gives 1.23K and 123456 gives 123.5K.
// The unit is chosen before rounding, so 999999 is 999.999 thousand and becomes 1000K, not 1M.
// Negative values are never shortened, only grouped: -1234567 gives -1,234,567.
TEST(UIToolsFormat, MoneyFormat) {
    struct Case { int64_t value; const char* text; };
    for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{-999, "-999"}, Case{1000, "1K"}, Case{1234, "1.23K"},
                   Case{1500, "1.5K"}, Case{1005, "1.01K"}, Case{99999, "100K"}, Case{123456, "123.5K"},
                   Case{100000, "100K"}, Case{999999, "1000K"}, Case{2000000, "2M"}, Case{1234567, "1.23M"},
                   Case{123456789, "123.5M"}, Case{1500000000, "1.5B"}, Case{12345678901LL, "12.3B"},
                   Case{1234567890123LL, "1.23T"}, Case{1234567890123456LL, "1.23Qa"},
                   Case{12345678901234567LL, "12.3Qa"}, Case{1234567890123456789LL, "1.23Qi"},
                   Case{INT64_MAX, "9.22Qi"}, Case{-1234567, "-1,234,567"}})
        EXPECT_EQ(UITools::ToMoneyFormat(c.value), c.text) << c.value;
    EXPECT_EQ(UITools::ToMoneyFormat(1500.9), "1.5K");  // converted to an integer first
    EXPECT_EQ(UITools::ToMoneyFormat(150), "150");
    // The first argument is the decimal mark and the second the thousands mark: 1.23K becomes
    // 1,23K and -4,567 becomes -4.567.
    UITools::SetNumberSeparators(',', '.');
    EXPECT_EQ(UITools::ToMoneyFormat(1234), "1,23K");
    EXPECT_EQ(UITools::ToMoneyFormat(-4567), "-4.567");
    // The separators are static, so they are put back for the tests that run later.
    UITools::SetNumberSeparators('.', ',');
}

// Minutes are split off before the seconds are rounded, so 59.99 s is 0 minutes and 60 seconds:
// "00:60". Without hours the minutes still wrap at the hour, so 3600 s shows "00:00". Hours never
// wrap at a day: 360000 s shows "100:00:00".
TEST(UIToolsFormat, TimeFormat) {
    struct Case { float seconds; bool withoutHours; const char* text; };
    for (Case c : {Case{3725, false, "01:02:05"}, Case{65, true, "01:05"}, Case{0, true, "00:00"},
                   Case{0, false, "00:00:00"}, Case{59.99f, true, "00:60"}, Case{59.4f, true, "00:59"},
                   Case{3599, true, "59:59"}, Case{3600, true, "00:00"}, Case{86399, false, "23:59:59"},
                   Case{360000, false, "100:00:00"}, Case{5.5f, true, "00:06"}})
        EXPECT_EQ(UITools::ToTimeFormat(c.seconds, c.withoutHours), c.text) << c.seconds;
    EXPECT_EQ(UITools::ToTimeFormat(int64_t{3725}, false), "01:02:05");
    // A broken timer value shows as zero rather than garbage.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        // Converting NaN or infinity to an integer is undefined in C++, so the formatter has to
        // catch these values before it splits them.
        EXPECT_EQ(UITools::ToTimeFormat(bad, true), "00:00") << bad;
        EXPECT_EQ(UITools::ToTimeFormat(bad, false), "00:00:00") << bad;
    }
}

TEST(UIToolsScroll, PositionsTheHelpersSet) {
    EXPECT_EQ(UITools::ScrollTopPosition(), engine::Vector2(0, 1));
    EXPECT_EQ(UITools::ScrollBottomPosition(), engine::Vector2(0, 0));
    // The result is the negated sum of both positions with z dropped: -(10 + 5) = -15 and -(-20 -
    // 100) = 120.
    EXPECT_EQ(UITools::ScrollToItemPosition({10, -20, 3}, {5, -100, 7}), engine::Vector3(-15, 120, 0));
}

TEST(ArrayToolsShuffle, IsFairAndKeepsEveryElement) {
    // A fixed seed makes the run repeatable, so the statistical limits below either hold every
    // time or fail every time.
    engine::Random::InitState(7);
    // Two elements swap half of the time.
    int swapped = 0;
    const int trials = 20000;
    for (int t = 0; t < trials; ++t) {
        std::vector<int> v{1, 2};
        ArrayTools::Shuffle(v);
        swapped += v[0] == 2;
    }
    // One standard deviation is sqrt(0.25 / 20000), about 0.0035, so 0.02 is more than five of
    // them.
    EXPECT_NEAR(swapped / double(trials), 0.5, 0.02);

    // Every order of four elements is equally likely (chi-square, 23 degrees of freedom).
    std::map<std::vector<int>, int> counts;
    const int n = 48000;
    for (int t = 0; t < n; ++t) {
        std::vector<int> v{0, 1, 2, 3};
        ArrayTools::Shuffle(v);
        ++counts[v];
    }
    // Four elements have 24 orders. A lost or doubled element would add keys of its own, so the
    // count also shows that each result is a permutation.
    ASSERT_EQ(counts.size(), 24u);
    const double expected = n / 24.0;
    double chi = 0;
    // Each order is expected 48000 / 24 = 2000 times. One seen 2100 times would add 100 * 100 /
    // 2000 = 5 to the sum.
    for (const auto& [order, c] : counts) chi += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi, 49.7);  // p = 0.001

    std::vector<int> empty, one{9};
    // An empty list has no last index, so the shuffle must not step down from size() - 1 without a
    // check.
    ArrayTools::Shuffle(empty);
    ArrayTools::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

TEST(ArrayToolsRenameKey, MovesTheValueAndRejectsAMissingKey) {
    std::map<std::string, int> m{{"a", 1}, {"b", 2}};
    // The new key is already taken: its old value 2 is replaced by 1, and one entry is left.
    EXPECT_TRUE(ArrayTools::RenameKey(m, std::string("a"), std::string("b")));
    EXPECT_EQ(m, (std::map<std::string, int>{{"b", 1}}));
    EXPECT_FALSE(ArrayTools::RenameKey(m, std::string("zz"), std::string("c")));
    EXPECT_EQ(m.size(), 1u);
}

TEST(SceneObjectsToolsDestroyChilds, CountsAndDestroysAtEndOfFrame) {
    engine::Harness h;
    auto* root = engine::GameObject::Create("List");
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Item", root->GetTransform());
    // The return value is the number of children marked for destruction, not the number already
    // gone.
    EXPECT_EQ(SceneObjectsTools::DestroyChilds(*root->GetTransform()), 3);
    EXPECT_EQ(root->Children().size(), 3u);  // still there until the frame ends
    h.Step();
    EXPECT_TRUE(root->Children().empty());
    EXPECT_EQ(SceneObjectsTools::DestroyChilds(*root->GetTransform()), 0);
}

// Distance and still stretches: creeping under 1 m keeps a stretch going, a 1 m move ends it,
// a frame that does not count (dead) ends it too, and a teleport adds no distance.
TEST(TravelRecord, DistanceAndTheLongestStillStretch) {
    TravelRecord r;
    engine::Vector3 at(0);
    // The first sample only sets the starting point. Its 0.1 s is not counted, which is why the
    // stretch below is 2.0 s and not 2.1 s.
    r.Sample(at, 0.1f, true);
    for (int i = 0; i < 20; ++i) r.Sample(at += engine::Vector3(0.04f, 0, 0), 0.1f, true);  // 0.8 m in 2 s
    EXPECT_NEAR(r.DistanceMetres(), 0.8f, 1e-4f);
    EXPECT_NEAR(r.LongestStillSeconds(), 2.0f, 1e-4f) << "creeping under 1 m is standing still";
    // The step is only 0.3 m, but the stretch is measured from where it began: 0.8 + 0.3 = 1.1 m,
    // which ends it.
    r.Sample(at += engine::Vector3(0.3f, 0, 0), 0.1f, true);  // 1.1 m from the stretch's start
    for (int i = 0; i < 10; ++i) r.Sample(at, 0.1f, true);
    EXPECT_NEAR(r.LongestStillSeconds(), 2.0f, 1e-4f) << "the new stretch is shorter";
    // These 3 s would beat the record of 2 s if they were counted.
    for (int i = 0; i < 30; ++i) r.Sample(at, 0.1f, false);  // dead for 3 s
    EXPECT_NEAR(r.LongestStillSeconds(), 2.0f, 1e-4f) << "time dead is not time still";
    r.Sample(at + engine::Vector3(40, 0, 0), 0.1f, true);  // respawned far away
    // Both samples around this jump count, so only its size can rule it out. The total stays at
    // 0.8 + 0.3 = 1.1 m.
    r.Sample(at + engine::Vector3(80, 0, 0), 0.1f, true);  // and teleported again
    EXPECT_NEAR(r.DistanceMetres(), 1.1f, 1e-4f);
}

// The fortune wheel driven through its real window: the odds of a seeded run of
// draws, the highlight stopping on the drawn sector for every sector, each
// prize paid and on disk before the highlight stops, gold and video spins; and
// the swinging reward multiplier.
#include <cmath>
#include <map>

#include "game/ui/MenuTestSupport.h"
#include "game/ui/menu/ConfettiBurst.h"
#include "game/ui/menu/FortuneWheel.h"
#include "game/ui/menu/RewardButton.h"
#include "game/ui/menu/RouletteWindow.h"
#include "game/ui/menu/StoreWindow.h"

using namespace menutest;

namespace {

struct WheelScene : GameScene {
    explicit WheelScene(int coins) {
        Saves::EnsureLoaded();
        Saves::State().Coins = coins;
        EXPECT_TRUE(Saves::Save());
    }
    ~WheelScene() { FortuneWheel::SetDrawForTests({}); }
    RouletteWindow& Wheel() { return *UI().Windows().Roulette.Get(); }
    void Open() {
        if (!Wheel().Opened()) Tap(ButtonLabelled("WHEEL"));
        ASSERT_TRUE(Wheel().Opened());
    }
    /// The wheel's close button (the frame's BACK) when it is shown.
    ui::Button* Close() {
        for (ui::Button* b : Wheel().GetGameObject()->GetComponentsInChildren<ui::Button>())
            if (auto* t = b->GetGameObject()->GetComponentInChildren<ui::Text>(); t && t->GetText() == "BACK") return b;
        return nullptr;
    }
    void RunOut() {
        for (int i = 0; i < 60 * 20 && Wheel().Spinning(); ++i) h.Step();
        ASSERT_FALSE(Wheel().Spinning());
    }
    void Relaunch() {
        Saves::Unload();
        PlayerPrefs::Reset();
        SetDataDir(h.DataDir());
        Saves::EnsureLoaded();
    }
};

}  // namespace

// A draw is a number of steps, and the sector is that number modulo the sector count. A draw that
// would end on sector 7 takes one step more: 63 of 8 becomes 64, sector 0, and 67 of 10 becomes
// 68, sector 8.
TEST(FortuneWheel, DrawsNeverStopOnTheTryAgainSector) {
    const struct {
        int steps, count, adjusted, sector;
    } cases[] = {{63, 8, 64, 0}, {71, 8, 72, 0}, {62, 8, 62, 6}, {67, 10, 68, 8}, {77, 10, 78, 8}, {60, 10, 60, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(FortuneWheel::AdjustSteps(c.steps, c.count), c.adjusted) << c.steps << " of " << c.count;
        EXPECT_EQ(FortuneWheel::SectorOf(c.adjusted, c.count), c.sector);
    }
    // The waits: the curve's value at the last step (t = 1) decides the last wait; a curve out
    // of [0, 1] still waits between 0 and the longest step.
    EXPECT_FLOAT_EQ(FortuneWheel::StepWait(70, 70, [](float t) { return t == 1.0f ? 0.25f : 1.0f; }), 0.225f);
    EXPECT_FLOAT_EQ(FortuneWheel::StepWait(70, 70), FortuneWheel::kLongestStep) << "the default slows to a stop";
    EXPECT_FLOAT_EQ(FortuneWheel::StepWait(0, 70), 0.0f);
    // The curve acts as a speed, so a higher value means a shorter wait. Values below 0 are held
    // to the longest wait and values above 1 to no wait.
    EXPECT_FLOAT_EQ(FortuneWheel::StepWait(3, 70, [](float) { return -2.0f; }), FortuneWheel::kLongestStep);
    EXPECT_FLOAT_EQ(FortuneWheel::StepWait(3, 70, [](float) { return 5.0f; }), 0.0f);
}

TEST(FortuneWheel, OddsOverManySeededSpinsFollowTheDrawRange) {
    // 20 equally likely draws (60..79); the try-again draws move on to sector 0.
    std::map<int, int> expected;  // sector -> draws out of 20
    for (int steps = FortuneWheel::kMinSteps; steps <= FortuneWheel::kMaxSteps; ++steps)
        ++expected[FortuneWheel::SectorOf(FortuneWheel::AdjustSteps(steps))];
    // Of the draws 60..79, 64 and 72 land on sector 0 directly, while 63, 71 and 79 are moved
    // there from sector 7. That makes 5 of 20.
    EXPECT_EQ(expected[0], 5);
    EXPECT_EQ(expected.count(FortuneWheel::kNeverSector), 0u);
    // The fixed seed gives the same spins on every run, so the tolerance below cannot fail by
    // chance from one run to the next.
    engine::Random::InitState(20261225);
    const int spins = 40000;
    std::map<int, int> seen;
    for (int i = 0; i < spins; ++i) {
        const int steps = FortuneWheel::DrawSteps();
        ASSERT_GE(steps, FortuneWheel::kMinSteps);
        ASSERT_LE(steps, FortuneWheel::kMaxSteps);
        ++seen[FortuneWheel::SectorOf(FortuneWheel::AdjustSteps(steps))];
    }
    // Asked before the loop below, whose operator[] creates an entry for every sector it looks up.
    EXPECT_EQ(seen.count(FortuneWheel::kNeverSector), 0u);
    for (int sector = 0; sector < FortuneWheel::kSectors; ++sector) {
        const double p = expected[sector] / 20.0;
        const double sigma = std::sqrt(spins * p * (1 - p));
        // For sector 0 the mean is 10000 and sigma is about 86.6, so the count may be off by about
        // 390. For the try-again sector p and sigma are 0, and the remaining 0.5 allows no hit at
        // all.
        EXPECT_NEAR(seen[sector], spins * p, 4.5 * sigma + 0.5) << "sector " << sector;
    }
}

TEST(FortuneWheel, TheHighlightStopsOnTheDrawnSectorWithItsPrizePaidForEverySector) {
    WheelScene f(0);
    f.Open();
    // A drawn wheel: every sector with its prize's picture (the try-again one bare).
    const auto& nextbotSkins = Configuration::Data().GetPlayerSkins(PlayerType::Nextbot);
    for (int sector = 0; sector < f.Wheel().SectorCount(); ++sector) {
        const ui::Image* icon = f.Wheel().SectorIcon(sector);
        EXPECT_EQ(icon->sprite != nullptr && icon->Enabled(), sector != FortuneWheel::kNeverSector) << sector;
    }
    EXPECT_EQ(f.Wheel().SectorIcon(3)->sprite, Resources::LoadSprite(nextbotSkins[11].Preview)) << "the skin it gives";
    f.Wheel().speedCurve = [](float) { return 1.0f; };  // no waits between steps
    for (int sector = 0; sector < FortuneWheel::kNeverSector; ++sector) {
        SCOPED_TRACE(sector);
        // The drawn steps that stop on this sector, the first of the range.
        int steps = FortuneWheel::kMinSteps;
        while (FortuneWheel::SectorOf(FortuneWheel::AdjustSteps(steps)) != sector) ++steps;
        FortuneWheel::SetDrawForTests([steps] { return steps; });
        f.Tap(f.Wheel().VideoSpinButton());
        ASSERT_TRUE(f.Break()->Showing());
        f.h.StepSeconds(SponsorBreak::kDurationSeconds + 0.2f);
        f.Tap(f.Break()->CloseButton());
        ASSERT_TRUE(f.Wheel().Spinning());
        EXPECT_EQ(f.Wheel().DrawnSector(), sector);
        f.RunOut();
        EXPECT_EQ(f.Wheel().Highlighted(), sector) << "the highlight stops where the draw said";
        EXPECT_EQ(FortuneWheel::SectorAtAngle(FortuneWheel::SectorAngle(f.Wheel().Highlighted())), sector);
        // The wheel has turned that sector under the pointer at the top, its highlight on it.
        EXPECT_FLOAT_EQ(f.Wheel().WheelTurn(), f.Wheel().WheelTurnTarget());
        EXPECT_EQ(FortuneWheel::SectorAtAngle(std::fmod(f.Wheel().WheelTurn(), 360.0f)), sector);
        for (int other = 0; other < f.Wheel().SectorCount(); ++other)
            EXPECT_EQ(f.Wheel().SectorHighlight(other)->ActiveSelf(), other == sector) << other;
    }
    // Shown again, the skin sector pictures the next skin it would give.
    f.Tap(f.Close());
    f.Open();
    EXPECT_EQ(f.Wheel().SectorIcon(3)->sprite, Resources::LoadSprite(nextbotSkins[12].Preview));
    // Every prize once: both weapons, the lowest skins from 11 and 3, 50 points on each
    // ladder, 200 gold.
    EXPECT_TRUE(StoreWindow::IsWeaponBought(LootType::Weapon_11));
    EXPECT_TRUE(StoreWindow::IsWeaponBought(LootType::Weapon_16));
    EXPECT_EQ(Saves::State().Data.Store.BoughtNextbotSkins.Skins, std::vector<int>{11});
    EXPECT_EQ(Saves::State().Data.Store.BoughtHumanSkins.Skins, std::vector<int>{3});
    EXPECT_EQ(Saves::State().PlayerHumanKills, 50);
    EXPECT_EQ(Saves::State().PlayerNextbotKills, 50);
    EXPECT_EQ(Saves::State().Coins, 200);
    f.Relaunch();
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons.size(), 2u);
    EXPECT_EQ(Saves::State().Coins, 200);
    EXPECT_EQ(Saves::State().PlayerNextbotKills, 50);
}

TEST(FortuneWheel, OwnedPrizesGiveNothingAndSkinsGoToTheNextFreeId) {
    WheelScene f(0);
    Saves::State().Data.Store.BoughtWeapons.push_back({LootType::Weapon_11, {StoreWeaponSkinType::Skin_0}});
    Saves::State().Data.Store.BoughtHumanSkins.Skins = {3, 4, 6};
    const int humanSkins = int(Configuration::Data().GetPlayerSkins(PlayerType::Human).size());
    const struct {
        int sector;
        FortuneWheel::PrizeKind kind;
        int value;
    } cases[] = {
        {0, FortuneWheel::PrizeKind::Nothing, 0},  // already owned
        {4, FortuneWheel::PrizeKind::HumanSkin, 5},
        {4, FortuneWheel::PrizeKind::HumanSkin, 7},
        {7, FortuneWheel::PrizeKind::Nothing, 0},
        {9, FortuneWheel::PrizeKind::Nothing, 0},
    };
    for (const auto& c : cases) {
        const FortuneWheel::Prize p = FortuneWheel::PayPrize(c.sector);
        EXPECT_EQ(p.kind, c.kind) << "sector " << c.sector;
        EXPECT_EQ(p.value, c.value) << "sector " << c.sector;
    }
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons.size(), 1u);
    for (int id = 8; id < humanSkins; ++id) StoreWindow::BuyPlayerSkin(PlayerType::Human, id);
    EXPECT_EQ(FortuneWheel::PayPrize(4).kind, FortuneWheel::PrizeKind::Nothing) << "every skin owned";
}

TEST(FortuneWheel, GoldSpinsCostTheirPriceAndAClosedVideoSpinsNothing) {
    WheelScene f(299);
    int spinsReported = 0;
    Actions::Quests::OnTaskComplete = [&spinsReported](QuestType kind, const std::any&) {
        if (kind == QuestType::SpinFortuneWheel) ++spinsReported;
    };
    f.Open();
    EXPECT_FALSE(f.Wheel().GoldSpinButton()->IsInteractable()) << "below the price";
    f.Tap(f.Wheel().GoldSpinButton());
    EXPECT_FALSE(f.Wheel().Spinning());
    EXPECT_EQ(Saves::State().Coins, 299);

    // A video closed early: no spin, no quest progress.
    f.Tap(f.Wheel().VideoSpinButton());
    ASSERT_TRUE(f.Break()->Showing());
    f.h.StepSeconds(1.0f);
    f.Tap(f.Break()->SkipButton());
    EXPECT_FALSE(f.Wheel().Spinning());
    EXPECT_EQ(spinsReported, 0);

    // With the price: the gold goes, the draw (sector 6, +200 gold) is paid and saved at once,
    // and the close button is gone until the highlight stops.
    Saves::State().Coins = 300;
    f.Wheel().Redraw();
    FortuneWheel::SetDrawForTests([] { return 62; });
    f.Tap(f.Wheel().GoldSpinButton());
    ASSERT_TRUE(f.Wheel().Spinning());
    EXPECT_EQ(spinsReported, 1);
    EXPECT_EQ(Saves::State().Coins, 200);
    EXPECT_EQ(f.Wheel().GoldLabel()->GetText(), "GOLD 0") << "the gold prize shows when the highlight gets there";
    EXPECT_EQ(f.Close(), nullptr);
    f.Key(KeyCode::Escape);
    EXPECT_TRUE(f.Wheel().Opened()) << "no way out mid-spin";
    f.h.StepSeconds(1.0f);
    ASSERT_TRUE(f.Wheel().Spinning());
    // Quitting here loses nothing: the disk already holds the price and the prize.
    const int highlightedMidway = f.Wheel().Highlighted();
    EXPECT_GE(highlightedMidway, 0);
    {
        Saves::Unload();
        PlayerPrefs::Reset();
        SetDataDir(f.h.DataDir());
        Saves::EnsureLoaded();
        EXPECT_EQ(Saves::State().Coins, 200);
    }
    f.RunOut();
    EXPECT_EQ(f.Wheel().Highlighted(), 6);
    EXPECT_EQ(f.Wheel().ResultLabel()->GetText(), "YOU WON 200 GOLD");
    EXPECT_EQ(f.Wheel().GoldLabel()->GetText(), "GOLD 200");
    ConfettiBurst* confetti = engine::FindObjectOfType<ConfettiBurst>();
    ASSERT_NE(confetti, nullptr) << "the win throws confetti";
    EXPECT_EQ(confetti->Pieces(), ConfettiBurst::kPieces);
    f.h.StepSeconds(ConfettiBurst::kLifetime);
    EXPECT_EQ(engine::FindObjectOfType<ConfettiBurst>(), nullptr) << "and it clears away";
    EXPECT_FALSE(f.Wheel().GoldSpinButton()->IsInteractable()) << "200 left";
    f.Tap(f.Close());
    EXPECT_FALSE(f.Wheel().Opened());
    EXPECT_NE(f.ButtonLabelled("WHEEL"), nullptr) << "the menu's panels are back";
}

TEST(FortuneWheel, TheWheelDoesNotOpenOverTheStore) {
    WheelScene f(0);
    f.Tap(f.ButtonLabelled("STORE"));
    // Show is called directly because the open store may cover the menu's button. The window
    // itself has to refuse.
    f.Wheel().Show();
    EXPECT_FALSE(f.Wheel().Opened());
}

// A band includes its lower edge and stops short of its upper one: 0.12 already pays 2, 0.37 pays
// 3, 0.63 drops back to 2 and 0.88 to 1.
TEST(RewardButton, TheArrowSwingsAndAPressPaysItsBandOnce) {
    const struct {
        float value;
        int multiplier;
    } bands[] = {{0.0f, 1}, {0.1199f, 1}, {0.12f, 2}, {0.36f, 2}, {0.37f, 3}, {0.5f, 3}, {0.63f, 2},
                 {0.8799f, 2}, {0.88f, 1}, {1.0f, 1}};
    for (const auto& b : bands) EXPECT_EQ(RewardButton::MultiplierAt(b.value), b.multiplier) << b.value;
    const struct {
        float t, v;
    } swings[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.25f, 0.75f}, {2.0f, 0.0f}, {2.5f, 0.5f}, {3.75f, 0.25f}};
    // The swing repeats every 2 units of time, up and then back down: 3.75 is 1.75 into its
    // period, so the value is 2 - 1.75 = 0.25.
    for (const auto& s : swings) EXPECT_NEAR(RewardButton::PingPong(s.t), s.v, 1e-5f) << s.t;

    GameScene f;
    RewardButton* rb = RewardButton::Create(f.Menu().GetComponent<ui::RectTransform>(), "CLAIM");
    std::vector<int> paid;
    rb->OnGetReward.Subscribe([&paid](int m) { paid.push_back(m); });
    f.h.Step();
    ASSERT_TRUE(rb->Moving());
    const float first = rb->ArrowValue();
    f.h.StepSeconds(0.3f);
    EXPECT_NE(rb->ArrowValue(), first) << "it swings";
    // Puts the arrow in the middle band, so the reward is 3 wherever the swing had taken it.
    rb->SetArrowValue(0.5f);
    rb->GetReward();
    // Called again with no frame in between, so the first press has to lock the button at once and
    // not on the next update.
    rb->GetReward();
    EXPECT_EQ(paid, std::vector<int>{3}) << "one press, one reward";
    EXPECT_FALSE(rb->Moving());
}

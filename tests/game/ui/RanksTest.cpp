// Rank rewards paid when the menu is shown (as it is after every match): each
// newly reached rank once, in ladder order, saved at once and never paid twice
// across a save that fails; each reward kind; the rank table and header of the
// player panel with its celebration.
#include <any>

#include <gtest/gtest.h>

#include "game/GameScene.h"
#include "game/data/JsonFile.h"
#include "game/data/RankLadder.h"
#include "game/ui/MenuTestSupport.h"
#include "game/ui/menu/RankReward.h"
#include "game/ui/menu/RankTableItemCore.h"
#include "game/ui/menu/RankTableItems.h"
#include "game/ui/menu/RateUsWindow.h"
#include "game/ui/menu/StoreWindow.h"

using namespace menutest;

namespace {

struct RankScene : GameScene {
    std::vector<std::pair<PlayerType, int>> progress;
    std::vector<std::pair<QuestType, int>> quests;
    RankScene() {
        Saves::EnsureLoaded();
        Analytics::OnRankProgress.Subscribe([this](PlayerType side, int rank) { progress.emplace_back(side, rank); });
        Actions::Quests::OnTaskComplete = [this](QuestType kind, const std::any& value) {
            quests.emplace_back(kind, value.has_value() ? std::any_cast<int>(value) : -1);
        };
    }
    ~RankScene() { Analytics::OnRankProgress.Clear(); }
    /// Back from a match: the menu is shown again.
    void BackToMenu() {
        Menu().Hide();
        Menu().Show();
        h.Step();
    }
    /// A new launch of the app reading the disk.
    void Relaunch() {
        Saves::Unload();
        PlayerPrefs::Reset();
        SetDataDir(h.DataDir());
        Saves::EnsureLoaded();
    }
    int Count(QuestType kind) const {
        int n = 0;
        for (const auto& q : quests) n += q.first == kind;
        return n;
    }
    const std::vector<int>& HumanSkins() const { return Saves::State().Data.Store.BoughtHumanSkins.Skins; }
    RateUsWindow& RateUs() { return *UI().Windows().RateUs.Get(); }
};

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

TEST(Ranks, SeveralRanksReachedAtOnceArePaidOnceEachInOrderAndSaved) {
    RankScene f;
    const auto& ladder = Configuration::Data().GetRanksInfo(PlayerType::Human);
    ASSERT_EQ(ladder[1].RewardType, RankRewardType::Gold);  // 150 gold at 16
    ASSERT_EQ(ladder[2].RewardType, RankRewardType::Skin);  // human skin 3 at 38
    ASSERT_EQ(ladder[2].RewardId, 3);
    Saves::State().PlayerHumanKills = 40;
    f.BackToMenu();
    EXPECT_EQ(Saves::State().Coins, 150);
    EXPECT_EQ(f.HumanSkins(), std::vector<int>{3});
    EXPECT_EQ(Saves::State().PlayerHumanLastReward, 2);
    EXPECT_EQ(f.progress, (std::vector<std::pair<PlayerType, int>>{{PlayerType::Human, 2}, {PlayerType::Human, 3}}));

    // Shown again with nothing new: nothing more.
    f.BackToMenu();
    EXPECT_EQ(Saves::State().Coins, 150);
    EXPECT_EQ(f.progress.size(), 2u);

    // Saved at once: a launch right after finds the rewards and the mark.
    f.Relaunch();
    EXPECT_EQ(Saves::State().Coins, 150);
    EXPECT_EQ(Saves::State().PlayerHumanLastReward, 2);
    EXPECT_EQ(f.HumanSkins(), std::vector<int>{3});
    f.BackToMenu();
    EXPECT_EQ(Saves::State().Coins, 150) << "never paid twice";

    // The other ladder keeps its own mark: the nextbot side's first rank pays there.
    Saves::State().PlayerNextbotKills = 20;
    f.Menu().SelectPlayer(PlayerType::Nextbot);
    f.BackToMenu();
    EXPECT_EQ(Saves::State().Coins, 300);
    EXPECT_EQ(Saves::State().PlayerNextbotLastReward, 1);
    EXPECT_EQ(f.progress.back(), std::make_pair(PlayerType::Nextbot, 2));
}

TEST(Ranks, TheFirstRewardsOfALadderBringTheRatePromptOnce) {
    RankScene f;
    Saves::State().PlayerHumanKills = 20;
    f.BackToMenu();
    EXPECT_EQ(Saves::State().Coins, 150);
    f.h.StepSeconds(2.5f);
    EXPECT_FALSE(f.RateUs().Opened()) << "waits for the player panel";
    f.OpenPlayerPanel();
    f.h.StepSeconds(1.2f);
    ASSERT_TRUE(f.RateUs().Opened());
    f.Tap(f.RateUs().CloseButton());

    // Later payments on the same ladder do not start it again, even with the prompt not yet shown.
    Saves::State().RateUsShown = false;
    Saves::State().PlayerHumanKills = 40;
    f.BackToMenu();
    EXPECT_EQ(f.HumanSkins(), std::vector<int>{3});
    f.OpenPlayerPanel();
    f.h.StepSeconds(3.0f);
    EXPECT_FALSE(f.RateUs().Opened());
}

TEST(Ranks, ASaveFailingRightAfterPayingNeitherLosesNorRepaysTheReward) {
    // okWrites: writes that go through before the failing one (0: the keys fail;
    // 1: the keys are on disk, the owned-items file fails); bytes: where it stops.
    struct Case { int okWrites; long bytes; };
    for (Case c : {Case{0, 0}, Case{0, 10}, Case{1, 0}, Case{1, 10}}) {
        RankScene f;
        Saves::State().PlayerHumanKills = 40;  // gold and a skin
        ASSERT_TRUE(Saves::Save());
        SetWriteFailureForTests(c.bytes, c.okWrites);
        f.BackToMenu();
        SetWriteFailureForTests(-1);
        EXPECT_EQ(Saves::State().Coins, 150) << "paid for the rest of the session";
        // The game stops here: the next launch sees the save from before the payment, whole.
        f.Relaunch();
        EXPECT_EQ(Saves::State().Coins, 0) << c.okWrites << "/" << c.bytes;
        EXPECT_EQ(Saves::State().PlayerHumanLastReward, 0) << c.okWrites << "/" << c.bytes;
        EXPECT_TRUE(f.HumanSkins().empty()) << c.okWrites << "/" << c.bytes;
        // ... and pays it on its first menu, once.
        f.BackToMenu();
        f.BackToMenu();
        EXPECT_EQ(Saves::State().Coins, 150);
        EXPECT_EQ(f.HumanSkins(), std::vector<int>{3});
        f.Relaunch();
        EXPECT_EQ(Saves::State().Coins, 150);
        EXPECT_EQ(Saves::State().PlayerHumanLastReward, 2);
    }
}

TEST(Ranks, EachRewardKindPays) {
    RankScene f;
    auto rank = [](RankRewardType type, int id, const std::string& description = "") {
        RankPreset r;
        r.RewardType = type;
        r.RewardId = id;
        r.RewardDescription = description;
        r.RewardTitle = EnumName(type);
        return r;
    };
    RankReward::Pay(rank(RankRewardType::Gold, 0, " 125 "), PlayerType::Human);
    EXPECT_EQ(Saves::State().Coins, 125);
    for (const char* bad : {"", "12x", "lots", "99999999999"}) {
        RankReward::Pay(rank(RankRewardType::Gold, 0, bad), PlayerType::Human);
        EXPECT_EQ(Saves::State().Coins, 125) << "'" << bad << "' pays nothing";
    }
    RankReward::Pay(rank(RankRewardType::None, 0), PlayerType::Human);
    EXPECT_EQ(Saves::State().Coins, 125);

    // A map: its tile is opened, the quest hears the map, and the side gets skin `id`.
    MapItem* prairie = f.Tile(MapType::Lloydminster);
    ASSERT_NE(prairie, nullptr);
    EXPECT_FALSE(prairie->Opened());
    RankReward::Pay(rank(RankRewardType::Map, 1), PlayerType::Human);
    EXPECT_TRUE(prairie->Opened());
    EXPECT_EQ(PlayerPrefs::GetInt("Map_Lloydminster_Opened"), 1);
    EXPECT_EQ(f.quests.back(), std::make_pair(QuestType::OpenMap, int(MapType::Lloydminster)));
    EXPECT_TRUE(Has(f.HumanSkins(), 1));
    // An id outside 0..2 opens nothing but still reports map 0 and gives the skin.
    RankReward::Pay(rank(RankRewardType::Map, 7), PlayerType::Human);
    EXPECT_EQ(f.quests.back(), std::make_pair(QuestType::OpenMap, 0));
    EXPECT_TRUE(Has(f.HumanSkins(), 7));
    EXPECT_FALSE(f.Tile(MapType::BigCity)->Opened());
    EXPECT_FALSE(f.Tile(MapType::Backrooms)->Opened());

    // A skin, to the paying side's list, once.
    RankReward::Pay(rank(RankRewardType::Skin, 11), PlayerType::Nextbot);
    RankReward::Pay(rank(RankRewardType::Skin, 11), PlayerType::SuperTitan);
    EXPECT_EQ(Saves::State().Data.Store.BoughtNextbotSkins.Skins, std::vector<int>{11});
    EXPECT_FALSE(Has(f.HumanSkins(), 11));

    // A weapon: id 0 is the carbine with its first skin, once; other ids give nothing.
    RankReward::Pay(rank(RankRewardType::Weapon, 1), PlayerType::Human);
    EXPECT_TRUE(Saves::State().Data.Store.BoughtWeapons.empty());
    RankReward::Pay(rank(RankRewardType::Weapon, 0), PlayerType::Human);
    RankReward::Pay(rank(RankRewardType::Weapon, 0), PlayerType::Nextbot);
    ASSERT_EQ(Saves::State().Data.Store.BoughtWeapons.size(), 1u);
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons[0].Type, LootType::Weapon_15);
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons[0].Skins, std::vector<StoreWeaponSkinType>{StoreWeaponSkinType::Skin_0});
}

TEST(Ranks, TheRankTableAndHeaderFollowTheLadderOfTheChosenSide) {
    RankScene f;
    const auto& ladder = Configuration::Data().GetRanksInfo(PlayerType::Nextbot);
    Saves::State().PlayerNextbotKills = 50;  // rank 2 at 38, rank 3 at 66
    f.Menu().SelectPlayer(PlayerType::Nextbot);
    f.BackToMenu();
    f.OpenPlayerPanel();
    ASSERT_TRUE(f.Menu().PlayerPanelOpened());
    const auto& items = f.Menu().RankTableItems();
    ASSERT_EQ(items.size(), ladder.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const RankTableItemCore* item = items[i].Get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Type(), ladder[i].RewardType) << i;
        EXPECT_EQ(item->ScoreLabel()->GetText(), std::to_string(ladder[i].TargetScore)) << i;
        EXPECT_EQ(item->Rewarded(), i <= 2) << i;
        EXPECT_EQ(item->ProgressBarShown(), i + 1 < items.size()) << i;
        // The highest rank is the first in the row.
        EXPECT_EQ(item->GetTransform()->GetSiblingIndex(), int(items.size() - 1 - i)) << i;
    }
    EXPECT_FLOAT_EQ(items[0]->Progress(), 1.0f);
    EXPECT_FLOAT_EQ(items[2]->Progress(), 12.0f / 28.0f);
    EXPECT_FLOAT_EQ(items[3]->Progress(), 0.0f);
    const auto* gold = dynamic_cast<const RankTableItem_Gold*>(items[1].Get());
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->ValueLabel()->GetText(), "150");
    // The row is scrolled to the reached rank: at the view's left edge, or as far as
    // the row's end allows (the low ranks are at its right end).
    auto inView = [&](int index) {
        const ui::Rect view = f.Menu().RankTableScroll()->viewport->CanvasRect();
        const ui::Rect item = f.Menu().RankTableItems()[size_t(index)]->GetComponent<ui::RectTransform>()->CanvasRect();
        return item.x >= view.x - 0.5f && item.XMax() <= view.XMax() + 0.5f;
    };
    EXPECT_TRUE(inView(2));
    EXPECT_FALSE(inView(12));

    // The header: a new rank, celebrated once; the quest hears the rank shown before.
    EXPECT_EQ(f.Menu().RankScoreLabel()->GetText(), "12/28");
    EXPECT_EQ(f.Menu().RankNameLabel()->GetText(), ladder[2].RankName);
    EXPECT_EQ(f.Menu().RankIconHolder()->sprite, engine::Resources::LoadSprite(ladder[2].RankIcon));
    for (const auto& effect : f.Menu().NewRankEffects()) EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_EQ(f.quests.back(), std::make_pair(QuestType::GetNextbotRank, 0));
    EXPECT_EQ(Saves::State().PlayerNextbotRank, 2);
    f.Menu().OpenLobbyPanel();
    f.OpenPlayerPanel();
    for (const auto& effect : f.Menu().NewRankEffects()) EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(f.Count(QuestType::GetNextbotRank), 1);

    // A blank step moves the bars but not the header's rank, and is not celebrated.
    Saves::State().PlayerNextbotKills = 70;
    f.BackToMenu();
    f.OpenPlayerPanel();
    ASSERT_TRUE(ladder[3].RankName.empty());
    EXPECT_TRUE(f.Menu().RankTableItems()[3]->Rewarded());
    EXPECT_EQ(f.Menu().RankScoreLabel()->GetText(), "4/34");
    EXPECT_EQ(f.Menu().RankNameLabel()->GetText(), ladder[2].RankName);
    for (const auto& effect : f.Menu().NewRankEffects()) EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(f.Count(QuestType::GetNextbotRank), 1);

    // A rank in the middle of the ladder sits at the view's left edge.
    Saves::State().PlayerNextbotKills = 600;  // rank 12 at 588
    f.BackToMenu();
    f.OpenPlayerPanel();
    EXPECT_TRUE(inView(12));
    EXPECT_NEAR(f.Menu().RankTableItems()[12]->GetComponent<ui::RectTransform>()->CanvasRect().x,
                f.Menu().RankTableScroll()->viewport->CanvasRect().x, 1.0f);

    // Past the top: every item reached, "0/0"; hiding the menu ends the celebration.
    Saves::State().PlayerNextbotKills = 100000;
    f.BackToMenu();
    f.OpenPlayerPanel();
    for (const auto& item : f.Menu().RankTableItems()) EXPECT_TRUE(item->Rewarded());
    EXPECT_EQ(f.Menu().RankScoreLabel()->GetText(), "0/0");
    EXPECT_EQ(f.quests.back(), std::make_pair(QuestType::GetNextbotRank, 12)) << "the rank shown before";
    EXPECT_TRUE(f.Menu().NewRankEffects()[1]->ActiveSelf());
    f.Menu().Hide();
    for (const auto& effect : f.Menu().NewRankEffects()) EXPECT_FALSE(effect->ActiveSelf());

    // The human side shows its own ladder.
    f.Menu().Show();
    f.Menu().SelectPlayer(PlayerType::Human);
    f.OpenPlayerPanel();
    EXPECT_EQ(f.Menu().RankScoreLabel()->GetText(), "0/16");
    EXPECT_EQ(f.Menu().RankNameLabel()->GetText(), "Rookie");
}

TEST(Ranks, ASideSwitchInThePanelRedrawsTheHeaderAndTableAtOnce) {
    RankScene f;
    Saves::State().PlayerNextbotKills = 50;  // rank 2 at 38, rank 3 at 66: "12/28"
    f.BackToMenu();
    f.OpenPlayerPanel();
    ASSERT_EQ(f.Menu().SelectedPlayer, PlayerType::Human);
    EXPECT_EQ(f.Menu().RankScoreLabel()->GetText(), "0/16");
    // Each side's own ladder, drawn the moment its selector is tapped.
    const struct {
        PlayerType side;
        const char* score;
    } cases[] = {{PlayerType::Nextbot, "12/28"}, {PlayerType::Human, "0/16"}, {PlayerType::Nextbot, "12/28"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.side));
        f.Tap(f.Side(c.side)->GetButton());
        ASSERT_EQ(f.Menu().SelectedPlayer, c.side);
        const auto& ladder = RankLadder::Ranks(c.side);
        EXPECT_EQ(f.Menu().RankScoreLabel()->GetText(), c.score);
        const int shown = RankLadder::ProgressOf(ladder, *RankLadder::SavedFields(c.side).counter).shown;
        EXPECT_EQ(f.Menu().RankNameLabel()->GetText(), ladder[size_t(shown)].RankName);
        ASSERT_EQ(f.Menu().RankTableItems().size(), ladder.size());
        for (size_t i = 0; i < ladder.size(); ++i)
            EXPECT_EQ(f.Menu().RankTableItems()[i]->ScoreLabel()->GetText(), std::to_string(ladder[i].TargetScore));
    }
    EXPECT_EQ(f.Count(QuestType::GetNextbotRank), 1) << "the nextbot rank celebrated once, not on every switch";
}

TEST(Ranks, TheFirstMenuAfterStartUpChecksTheNextbotLadder) {
    // Both ladders have their first reward waiting in the save (150 gold at 16 on each).
    gametest::GameScene f([](const std::string&) {
        Saves::Unload();
        PlayerPrefs::SetInt("gdpr", 1);
        PlayerPrefs::SetInt("PlayerHumanKills", 20);
        PlayerPrefs::SetInt("PlayerNextbotKills", 20);
        PlayerPrefs::Save();
    });
    ASSERT_TRUE(f.UI().Windows().Menu->Opened());
    EXPECT_EQ(Saves::State().PlayerNextbotLastReward, 1) << "no side chosen yet: the nextbot ladder";
    EXPECT_EQ(Saves::State().PlayerHumanLastReward, 0);
    EXPECT_EQ(Saves::State().Coins, 150);
    // The lobby then picks the human side; the next showing (after a match) pays its ladder.
    ASSERT_EQ(f.UI().Windows().Menu->SelectedPlayer, PlayerType::Human);
    f.UI().Windows().Menu->Hide();
    f.UI().Windows().Menu->Show();
    EXPECT_EQ(Saves::State().PlayerHumanLastReward, 1);
    EXPECT_EQ(Saves::State().Coins, 300);
}

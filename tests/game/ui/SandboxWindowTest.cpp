// The sandbox spawner on the sandbox map, through taps on the HUD and the window:
// items spawning in front of the player from each tab, video unlocks that last
// for the match only, allies that need several videos, "new" badges that survive a
// restart, and the interstitial spacing on reopening.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "game/agents/Nextbot.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/match/MatchFixture.h"
#include "game/player/Player.h"
#include "game/services/AdManager.h"
#include "game/services/ScriptedAdProvider.h"
#include "game/ui/Interface.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/menu/SandboxItem.h"
#include "game/ui/menu/SandboxWindow.h"

using namespace engine;
using namespace game;
using game::testing::ScriptedAdProvider;

namespace {

struct Spawner : MatchFixture {
    Spawner() {
        SetDataDir(harness.DataDir());
        PlayerPrefs::Reset();
        Time::timeScale = 1.0f;
        AdManager::IsRewardReady = false;
        ads = GameObject::Create("Ads")->AddComponent<AdManager>();
        auto p = std::make_unique<ScriptedAdProvider>();
        provider = p.get();
        ads->SetProvider(std::move(p));
        level = Start(MapType::Sandbox, PlayerType::Human);
        hud = Interface::Instance()->Windows().Game.Get();
        window = Interface::Instance()->Windows().Sandbox.Get();
        window->Prepare();
        harness.Step();
        if (Player* pl = Player::Instance()) pl->IsInvulnerable = true;
    }
    ~Spawner() {
        Time::timeScale = 1.0f;
        PlayerPrefs::Reset();
        SetDataDir("");
    }
    void Tap(ui::Button* b) { ASSERT_TRUE(harness.Tap(b, 4)); }
    SandboxItem* Item(const std::string& name) {
        for (SandboxItem* i : window->Items())
            if (i->DisplayedName() == name) return i;
        ADD_FAILURE() << "no item " << name;
        return nullptr;
    }
    void Open(int tab) {
        if (!window->Opened()) Tap(hud->SandboxButton());
        Tap(window->TabButton(tab));
    }
    AdManager* ads = nullptr;
    ScriptedAdProvider* provider = nullptr;
    Level* level = nullptr;
    GameWindow* hud = nullptr;
    SandboxWindow* window = nullptr;
};

}  // namespace

// The HUD's button opens the window on the nextbots tab (kinds 38, 39, 27 first); a tap on
// a free item of each tab spawns it and lists it; the cars tab holds one car and four
// empty cells; the close button drops the rows.
TEST(SandboxWindow, TapsOnEachTabSpawnWhatTheyShow) {
    Spawner s;
    ASSERT_NE(s.level, nullptr);
    ASSERT_NE(s.window, nullptr);
    s.Tap(s.hud->SandboxButton());
    ASSERT_TRUE(s.window->Opened());
    EXPECT_EQ(s.window->CurrentTabId, SandboxWindow::NextbotsTab);
    const std::vector<NextbotInfoPreset> order = SandboxWindow::NextbotsOrder(Configuration::Data().Nextbots());
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0].StoreId, 38);
    EXPECT_EQ(order[1].StoreId, 39);
    EXPECT_EQ(order[2].StoreId, 27);
    EXPECT_EQ(s.window->Items().size(), Configuration::Data().Nextbots().size() - 1);
    SandboxItem* freeBot = s.window->Items()[3];
    ASSERT_FALSE(freeBot->AdPanelShown());
    s.Tap(freeBot->ClickButton());
    EXPECT_EQ(s.level->Nextbots.size(), 1u);

    s.Open(SandboxWindow::AlliesTab);
    EXPECT_EQ(s.window->CellCount(), int(Configuration::Data().Allies().size()) + 2);
    s.Tap(s.Item("Boxy Buddy")->ClickButton());
    EXPECT_EQ(s.level->Allies.size(), 1u);

    s.Open(SandboxWindow::ToiletsTab);
    s.Tap(s.Item("Grinbert")->ClickButton());
    ASSERT_EQ(s.level->Nextbots.size(), 2u);
    EXPECT_TRUE(s.level->Nextbots[1]->IsToilet());

    s.Open(SandboxWindow::CarsTab);
    EXPECT_EQ(s.window->CellCount(), 5);
    ASSERT_EQ(s.window->Items().size(), 1u);
    s.Tap(s.window->Items()[0]->ClickButton());
    s.Open(SandboxWindow::ConstructsTab);
    s.Tap(s.Item("Bridge")->ClickButton());
    EXPECT_EQ(s.level->Cars.size(), 2u);
    EXPECT_TRUE(s.provider->shownPlacements.empty()) << "free items need no video";

    s.Tap(s.window->CloseButton());
    EXPECT_FALSE(s.window->Opened());
    EXPECT_TRUE(s.window->Items().empty());
}

// An ally needing three videos: the first two only count (1/3, 2/3), a video closed early
// counts nothing, the third spawns it and unlocks it for the match (the next tap spawns
// without a video). A new match locks every ad-only item again.
TEST(SandboxWindow, SeveralVideoAllyAndUnlocksLastTheMatch) {
    Spawner s;
    ASSERT_NE(s.window, nullptr);
    s.Open(SandboxWindow::AlliesTab);
    SandboxItem* turtle = s.Item("Tank Turtle");
    ASSERT_TRUE(turtle->AdPanelShown());
    EXPECT_EQ(turtle->AdCountText(), "0/3");
    for (int watched = 1; watched <= 2; ++watched) {
        s.Tap(turtle->ClickButton());
        ASSERT_EQ(s.provider->shownPlacements.size(), size_t(watched));
        EXPECT_EQ(s.provider->shownPlacements.back(), "Sandbox_Spawn_TankTurtle");
        s.provider->Complete();
        s.harness.Step();
        EXPECT_EQ(turtle->AdCountText(), Format("{0}/3", watched));
        EXPECT_TRUE(s.level->Allies.empty());
        EXPECT_TRUE(turtle->AdPanelShown());
    }
    s.Tap(turtle->ClickButton());
    s.provider->Close();
    s.harness.Step();
    EXPECT_EQ(turtle->AdCountText(), "2/3") << "a video closed early counts nothing";
    EXPECT_TRUE(s.level->Allies.empty());

    s.Tap(turtle->ClickButton());
    s.provider->Complete();
    s.harness.Step();
    EXPECT_EQ(s.level->Allies.size(), 1u);
    EXPECT_FALSE(turtle->AdPanelShown());
    EXPECT_FALSE(turtle->AdCountShown());
    const size_t videos = s.provider->shownPlacements.size();
    s.Tap(turtle->ClickButton());
    EXPECT_EQ(s.level->Allies.size(), 2u);
    EXPECT_EQ(s.provider->shownPlacements.size(), videos) << "unlocked for the match";

    // An ad-only nextbot is unlocked by one video.
    s.Open(SandboxWindow::NextbotsTab);
    SandboxItem* locked = s.window->Items()[0];
    ASSERT_TRUE(locked->AdPanelShown());
    s.Tap(locked->ClickButton());
    s.provider->Complete();
    s.harness.Step();
    EXPECT_EQ(s.level->Nextbots.size(), 1u);
    EXPECT_FALSE(locked->AdPanelShown());

    s.Tap(s.window->CloseButton());
    s.window->Prepare();  // the next match starts
    s.Open(SandboxWindow::AlliesTab);
    EXPECT_TRUE(s.Item("Tank Turtle")->AdPanelShown());
    EXPECT_EQ(s.Item("Tank Turtle")->AdCountText(), "0/3");
    s.Open(SandboxWindow::NextbotsTab);
    EXPECT_TRUE(s.window->Items()[0]->AdPanelShown());
}

// A toilet with "Toilet" in its name shows and keys its badge under the short name; the
// badge goes at its first spawn and stays gone after a restart (the store read again
// from disk). Until then a fresh read still shows it.
TEST(SandboxWindow, NewBadgesUnderTheShortNameSurviveARestart) {
    Spawner s;
    ASSERT_NE(s.window, nullptr);
    s.Open(SandboxWindow::ToiletsTab);
    SandboxItem* toilet = s.Item("Mumbleface");
    ASSERT_NE(toilet, nullptr);
    EXPECT_EQ(toilet->BadgeKey(), "Enemy_Mumbleface");
    EXPECT_TRUE(toilet->NewBadgeShown());
    toilet->Click();  // third row: out of view, same path past the button
    s.provider->Complete();
    s.harness.Step();
    EXPECT_EQ(s.level->Nextbots.size(), 1u);
    EXPECT_FALSE(toilet->NewBadgeShown());

    PlayerPrefs::Reset();  // a restart: the store comes back from disk
    s.Open(SandboxWindow::ToiletsTab);
    EXPECT_FALSE(s.Item("Mumbleface")->NewBadgeShown());
    EXPECT_TRUE(s.Item("Big Chompa")->NewBadgeShown());
}

// The first opening of a match asks for no interstitial, nor does a reopening within 45 s;
// one 45 s later asks for one.
TEST(SandboxWindow, InterstitialOnlyOnAReopeningAfterFortyFiveSeconds) {
    Spawner s;
    ASSERT_NE(s.window, nullptr);
    s.Tap(s.hud->SandboxButton());
    s.Tap(s.window->CloseButton());
    s.harness.StepSeconds(10.0f, 0.25f);
    s.Tap(s.hud->SandboxButton());
    EXPECT_EQ(s.window->InterstitialRequests, 0);
    s.Tap(s.window->CloseButton());
    s.harness.StepSeconds(46.0f, 0.25f);
    s.Tap(s.hud->SandboxButton());
    EXPECT_EQ(s.window->InterstitialRequests, 1);
}

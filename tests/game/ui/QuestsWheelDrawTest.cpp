// The daily quests and the fortune wheel drawn in a real window and driven by
// presses on their buttons: a quest completed by a match started from the menu,
// its reward tripled by a video, and a wheel spin paid by a video. With
// FLATFACE_TEST_SHOTS=<folder> the frames are written as PNGs (quests-match.png,
// quests-complete.png, quests-tripled.png, wheel-spinning.png, wheel-result.png,
// wheel-after.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/GlFixture.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "game/data/Actions.h"
#include "game/data/Configuration.h"
#include "game/data/DailyQuests.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/services/AdManager.h"
#include "game/services/LocalAdProvider.h"
#include "game/services/SponsorBreak.h"
#include "game/shell/GameApp.h"
#include "game/ui/Interface.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/menu/MapItem.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/QuestItem.h"
#include "game/ui/menu/QuestsWindow.h"
#include "game/ui/menu/RouletteWindow.h"

using namespace engine;
using namespace game;

namespace {

class QuestsWheelDraw : public engine::testing::GlTest {
protected:
    void TearDown() override {
        FortuneWheel::SetDrawForTests({});
        Actions::Quests::OnTaskComplete = nullptr;
        Time::timeScale = 1.0f;
        SetDataDir("");
        if (!previousRoot.empty()) Resources::SetRoot(previousRoot);
        GlTest::TearDown();
    }
    void Tap(ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(harness->Tap(button)) << button->GetGameObject()->Name();
    }
    ui::Button* Labelled(Component* under, const std::string& label) {
        for (ui::Button* b : under->GetGameObject()->GetComponentsInChildren<ui::Button>())
            if (auto* t = b->GetGameObject()->GetComponentInChildren<ui::Text>(); t && t->GetText() == label) return b;
        return nullptr;
    }
    void Seconds(float s) {
        const double until = Time::realtimeSinceStartup + s;
        while (Time::realtimeSinceStartup < until) Frame();
    }
    SponsorBreak* Break() {
        auto* local = dynamic_cast<LocalAdProvider*>(AdManager::Instance()->Provider());
        return local ? local->Break() : nullptr;
    }
    void WatchBreakToTheEnd() {
        ASSERT_NE(Break(), nullptr);
        ASSERT_TRUE(Break()->Showing());
        Seconds(SponsorBreak::kDurationSeconds + 0.3f);
        Tap(Break()->CloseButton());
    }
    ImageData Shoot(const char* name) {
        for (int i = 0; i < 3; ++i) Frame();
        const ImageData shot = Frame();
        if (const char* dir = std::getenv("FLATFACE_TEST_SHOTS")) SaveImagePng(shot, std::string(dir) + "/" + name);
        return shot;
    }
    std::string previousRoot;
};

}  // namespace

TEST_F(QuestsWheelDraw, AQuestCompletedInAMatchIsTripledAndTheWheelSpinsForAVideo) {
    previousRoot = Resources::Root();
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
    SetDataDir(harness->DataDir());
    Saves::State().Data = {};
    PlayerPrefs::SetInt("gdpr", 1);
    GameApp::Build(CommandLine{});
    for (int i = 0; i < 5; ++i) Frame();
    Interface& ui = *Interface::Instance();
    MenuWindow& menu = *ui.Windows().Menu.Get();
    QuestsWindow& quests = *ui.Windows().Quests.Get();
    RouletteWindow& wheel = *ui.Windows().Roulette.Get();
    Saves::State().Coins = 0;
    // The day's first quest, "Start 2 matches", one match already played today.
    ASSERT_EQ(quests.Quests().at(0).Type, QuestType::StartMatch);
    DailyQuests::SetTaskValue(0, 1);

    // PLAY (the day's quests show over the panel the first time: BACK), START.
    for (auto& tile : menu.MapItems())
        if (tile && tile->Map() == MapType::DeDust2) Tap(tile->GetButton());
    Tap(Labelled(&menu, "PLAY"));
    if (quests.Opened()) Tap(Labelled(&quests, "BACK"));
    Tap(Labelled(&menu, "START"));
    for (int i = 0; i < 60 * 60 && !ui.HudOpen(); ++i) Frame();
    ASSERT_TRUE(ui.HudOpen());
    Seconds(1.0f);
    EXPECT_EQ(DailyQuests::GetTaskValue(0), 2) << "the match start completed the quest";
    Shoot("quests-match.png");

    // Back to the menu through the pause overlay's MENU.
    PauseWindow* pause = ui.Windows().Pause.Get();
    pause->Show();
    Frame();
    Tap(pause->MenuButton());
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_TRUE(menu.Opened());
    EXPECT_TRUE(quests.RewardAlert()) << "the green badge on QUESTS";

    Tap(Labelled(&menu, "QUESTS"));
    ASSERT_TRUE(quests.Opened());
    EXPECT_EQ(quests.Item(0)->TargetLabel()->GetText(), "2/2");
    Shoot("quests-complete.png");
    Tap(quests.Item(0)->GetAdButton());
    WatchBreakToTheEnd();
    EXPECT_EQ(Saves::State().Coins, 3 * quests.Quests().at(0).GoldReward);
    EXPECT_TRUE(quests.Item(0)->ShowsReceived());
    Shoot("quests-tripled.png");
    Tap(Labelled(&quests, "BACK"));

    // The wheel, spun for a video; the draw lands on the gold sector.
    FortuneWheel::SetDrawForTests([] { return 70; });
    const int coinsBefore = Saves::State().Coins;
    Tap(Labelled(&menu, "WHEEL"));
    ASSERT_TRUE(wheel.Opened());
    Tap(wheel.VideoSpinButton());
    WatchBreakToTheEnd();
    ASSERT_TRUE(wheel.Spinning());
    EXPECT_EQ(Saves::State().Coins, coinsBefore + 200) << "paid before the highlight stops";
    Seconds(2.0f);
    Shoot("wheel-spinning.png");
    EXPECT_EQ(wheel.ResultLabel()->GetText(), "") << "the result waits for the highlight";
    for (int i = 0; i < 60 * 30 && wheel.ResultLabel()->GetText().empty(); ++i) Frame();
    EXPECT_EQ(wheel.Highlighted(), 6);
    Seconds(0.3f);  // the confetti spread out
    Shoot("wheel-result.png");
    for (int i = 0; i < 60 * 30 && wheel.Spinning(); ++i) Frame();
    ASSERT_FALSE(wheel.Spinning());
    EXPECT_EQ(wheel.Highlighted(), 6);
    Shoot("wheel-after.png");
}

// The daily quests window driven by taps: a quest completed by starting a match
// from the menu, its reward taken once or tripled by a video, the badges on the
// menu's QUESTS button, and the refresh by video.
#include <nlohmann/json.hpp>

#include "game/data/DailyQuests.h"
#include "game/match/MatchSummary.h"
#include "game/ui/MatchStart.h"
#include "game/ui/MenuTestSupport.h"
#include "game/ui/menu/QuestItem.h"

using namespace menutest;

namespace {

// Drives the menu through a fixture that taps widgets and steps the scene's clock, then compares
// three views of one state: the row labels, the DailyQuests counters and the saved coins. Helpers
// that assert return only from themselves on failure, so a test carries on after a failed helper.
// A sponsor break has to be on screen before either break helper runs, so each is called right
// after the tap that starts a video. Rows are looked up again after a reopening, a payment or a
// refresh instead of being kept.
struct QuestsScene : GameScene {
    QuestsScene() {
        Saves::EnsureLoaded();
        // Starting from zero lets the tests compare the balance with exact amounts instead of
        // differences.
        Saves::State().Coins = 0;
    }
    QuestsWindow& Quests() { return *UI().Windows().Quests.Get(); }
    void Open() {
        if (!Quests().Opened()) Tap(ButtonLabelled("QUESTS"));
        ASSERT_TRUE(Quests().Opened());
    }
    void Close() { Key(KeyCode::Escape); }
    void WatchBreakToTheEnd() {
        ASSERT_NE(Break(), nullptr);
        ASSERT_TRUE(Break()->Showing());
        // The extra 0.2 s carries the clock past the full duration, so the tap on the close button
        // comes after the video has counted as watched.
        h.StepSeconds(SponsorBreak::kDurationSeconds + 0.2f);
        Tap(Break()->CloseButton());
    }
    void SkipBreak() {
        ASSERT_TRUE(Break()->Showing());
        h.StepSeconds(1.0f);
        Tap(Break()->SkipButton());
    }
    /// PLAY, START, the match loads; then back to the menu.
    void PlayAMatch() {
        Tap(Tile(MapType::DeDust2)->GetButton());
        OpenPlayerPanel();
        Tap(ButtonLabelled("START"));
        // Stops as soon as the HUD opens and gives up after 1800 steps, so a match that never
        // loads fails the assertion below instead of hanging the run.
        for (int i = 0; i < 60 * 30 && !UI().HudOpen(); ++i) h.Step();
        ASSERT_TRUE(UI().HudOpen());
        ReturnToMenu();
        h.Step();
        h.Step();
    }
};

}  // namespace

TEST(QuestsWindow, AQuestCompletedInAMatchPaysOnceAndTheVideoTriplesIt) {
    QuestsScene f;
    // Held by value, so the id and reward stay available for the checks after the matches and the
    // payment.
    const QuestInfoPreset first = f.Quests().Quests().at(0);
    ASSERT_EQ(first.Type, QuestType::StartMatch);
    ASSERT_EQ(first.TargetValue, 2);
    f.Open();
    QuestItem* row = f.Quests().Item(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->TitleLabel()->GetText(), "Start 2 matches");
    EXPECT_EQ(row->TargetLabel()->GetText(), "0/2");
    EXPECT_FALSE(row->GetButton()->IsInteractable());
    EXPECT_FALSE(row->GetAdButton()->IsInteractable());
    EXPECT_TRUE(f.Quests().QuestsAlert());
    EXPECT_FALSE(f.Quests().RewardAlert());
    f.Tap(row->GetButton());
    EXPECT_EQ(Saves::State().Coins, 0) << "not before the target";
    f.Close();

    // One match more than the target of 2, so that the raw counter (3) and the clamped label (2/2)
    // can be told apart.
    f.PlayAMatch();
    f.PlayAMatch();
    f.PlayAMatch();
    EXPECT_EQ(DailyQuests::GetTaskValue(0), 3) << "each match start counts once";
    const nlohmann::json report = MatchSummaryJson()["quests"];
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0]["id"], first.Id);
    EXPECT_EQ(report[0]["progress"], 3);
    EXPECT_EQ(report[0]["target"], 2);
    EXPECT_EQ(report[0]["reward_taken"], false);
    EXPECT_TRUE(f.Quests().RewardAlert());
    f.Open();
    row = f.Quests().Item(0);
    EXPECT_EQ(row->TargetLabel()->GetText(), "2/2") << "progress shows clamped to the target";
    ASSERT_TRUE(row->GetAdButton()->IsInteractable());

    // A triple video closed early pays nothing; watched to the end it pays three times.
    f.Tap(row->GetAdButton());
    f.SkipBreak();
    EXPECT_EQ(Saves::State().Coins, 0);
    EXPECT_FALSE(f.Quests().Item(0)->ShowsReceived());
    f.Tap(f.Quests().Item(0)->GetAdButton());
    f.WatchBreakToTheEnd();
    EXPECT_EQ(Saves::State().Coins, 3 * first.GoldReward);
    EXPECT_EQ(f.Quests().GoldLabel()->GetText(), "GOLD " + std::to_string(3 * first.GoldReward));
    EXPECT_TRUE(f.Quests().Item(0)->ShowsReceived());
    EXPECT_EQ(f.Quests().Item(0)->GetButton()->GetGameObject()->ActiveInHierarchy(), false) << "the buttons are gone";
    EXPECT_FALSE(f.Quests().RewardAlert());
    // Progress made after the payment must not make the slot collectable again, even when the
    // collection is called directly, past the hidden buttons.
    DailyQuests::Advance(QuestType::StartMatch, PlayerType::Human);
    EXPECT_EQ(DailyQuests::CollectReward(0, 1), 0) << "paid once per slot and day";
    EXPECT_EQ(Saves::State().Coins, 3 * first.GoldReward);
}

TEST(QuestsWindow, TheRefreshVideoBringsTheNextThreeAndAClosedOneChangesNothing) {
    QuestsScene f;
    // One step of progress in slot 0 gives the skipped video something to lose; it also shows that
    // a match started as a nextbot counts.
    DailyQuests::Advance(QuestType::StartMatch, PlayerType::Nextbot);
    f.Open();
    const std::string firstTitle = f.Quests().Item(0)->TitleLabel()->GetText();
    f.Tap(f.Quests().RefreshButton());
    f.SkipBreak();
    EXPECT_EQ(f.Quests().Item(0)->TitleLabel()->GetText(), firstTitle);
    EXPECT_EQ(DailyQuests::GetTaskValue(0), 1);

    f.Tap(f.Quests().RefreshButton());
    f.WatchBreakToTheEnd();
    EXPECT_EQ(DailyQuests::StartIndex(), 3);
    EXPECT_EQ(f.Quests().Quests().at(0).Id, Configuration::Data().GetQuestInfo(3, false).Id);
    EXPECT_EQ(f.Quests().Item(0)->TitleLabel()->GetText(), "Win 2 rounds as a human");
    // The counter restarts with the new set: the 1 earned on the old quest in this slot is not
    // carried over.
    EXPECT_EQ(f.Quests().Item(0)->TargetLabel()->GetText(), "0/2");
    EXPECT_NE(f.Quests().TimerLabel()->GetText().find("NEW QUESTS IN "), std::string::npos);
    // On disk at once: a relaunch keeps the new set.
    Saves::Unload();
    // The cached preferences are dropped along with the save, so the index checked below has to be
    // read back from the data directory. The test makes no save call of its own after the refresh.
    PlayerPrefs::Reset();
    SetDataDir(f.h.DataDir());
    Saves::EnsureLoaded();
    EXPECT_EQ(DailyQuests::StartIndex(), 3);
}

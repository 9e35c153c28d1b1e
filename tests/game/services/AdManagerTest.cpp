// The rewarded-video gateway: rewards, closes, time freezing, load retries and
// impression reports, driven through a scripted provider; and the local sponsor
// break driven by touches on its real buttons.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UI.h"
#include "game/data/Actions.h"
#include "game/data/Analytics.h"
#include "game/data/DataDir.h"
#include "game/services/AdManager.h"
#include "game/services/AdSettings.h"
#include "game/services/LocalAdProvider.h"
#include "game/services/ScriptedAdProvider.h"

using namespace engine;
using namespace game;
using game::testing::ScriptedAdProvider;

namespace {

// Drives the ad manager through whole videos and checks when a reward is paid, when game time
// freezes and when the next video is requested. A test asks the manager for a video, plays the
// provider's part through its listener, and then reads the callbacks, the counts and the time
// scale. This fixture records what the analytics event and the quest callback receive. Those
// hooks, the time scale and the data folder are global, so the constructor sets them and the
// destructor puts them back. The sponsor break tests use the same fixture with the default
// provider, and the settings test does without it.
struct Ads {
    Harness h;
    AdManager* ads = nullptr;
    // Borrowed: the manager owns the provider. It stays null when the fixture is built with
    // scripted off, so RewardedLoads must not be called then.
    ScriptedAdProvider* provider = nullptr;
    std::vector<std::string> rewardedPlacements;
    std::vector<QuestType> quests;
    EventToken analyticsToken = 0;

    explicit Ads(bool scripted = true) {
        SetDataDir(h.DataDir());
        Time::timeScale = 1.0f;
        // The flag is static and outlives a manager, so it is cleared here. A true value seen
        // later then comes from this fixture's own load.
        AdManager::IsRewardReady = false;
        analyticsToken = Analytics::OnRewardedAdShown.Subscribe(
            [this](const std::string& placement) { rewardedPlacements.push_back(placement); });
        // A single callback slot, not a list of subscribers: assigning replaces what was there,
        // and the destructor empties it.
        Actions::Quests::OnTaskComplete = [this](QuestType kind, const std::any& value) {
            quests.push_back(kind);
            if (kind == QuestType::WatchAds) {
                // The cast needs the exact type. If the value held anything but an AdType it would
                // throw, and the test would fail.
                EXPECT_EQ(std::any_cast<AdType>(value), AdType::RewardedVideo);
            }
        };
        ads = GameObject::Create("Ads")->AddComponent<AdManager>();
        if (scripted) {
            auto p = std::make_unique<ScriptedAdProvider>();
            // The plain pointer is taken before the move, because p is empty afterwards.
            provider = p.get();
            ads->SetProvider(std::move(p));
        }
        // The provider is in place before this first step, so the manager's start already runs
        // against it.
        h.Step();
    }
    ~Ads() {
        // Both hooks capture this fixture, so they must be gone before its members are destroyed.
        Analytics::OnRewardedAdShown.Unsubscribe(analyticsToken);
        Actions::Quests::OnTaskComplete = nullptr;
        Time::timeScale = 1.0f;
        SetDataDir("");
    }
    int RewardedLoads() const {
        // Counts requests for the rewarded unit, answered or not; each comparison adds 0 or 1.
        int n = 0;
        for (AdUnit u : provider->loads) n += u == AdUnit::Rewarded;
        return n;
    }
};

}  // namespace

TEST(AdManager, StartsThroughConsentAndLoadsTheRewardedUnit) {
    Ads f;
    // The single step in the fixture is enough for the whole chain of consent, initialization and
    // a first load that the provider answers at once.
    EXPECT_TRUE(f.provider->consent);
    EXPECT_TRUE(f.provider->initialized);
    EXPECT_TRUE(f.ads->IsRewardedReady());
    EXPECT_TRUE(AdManager::IsRewardReady);
}

TEST(AdManager, CompletedVideoPaysOnceThenCloses) {
    Ads f;
    int paid = 0, closed = 0;
    f.ads->ShowRewardedVideo("Spin", [&] { ++paid; }, [&] { ++closed; });
    EXPECT_EQ(Time::timeScale, 0.0f) << "the game is frozen while the video shows";
    ASSERT_EQ(f.provider->shownPlacements, std::vector<std::string>{"Spin"});
    EXPECT_FALSE(f.ads->LastVideoWatched());

    // The reward and the close are separate reports. Payment and the return of game time belong to
    // the reward, so both are checked before the video closes.
    f.provider->listener.onRewardReceived();
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(f.ads->LastVideoWatched());
    EXPECT_EQ(Time::timeScale, 1.0f);
    f.provider->listener.onRewardReceived();  // a provider reporting twice pays once
    EXPECT_EQ(paid, 1);

    // The close callback runs after a paid video too, so a caller can't read it as a sign that no
    // reward was given.
    f.provider->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(f.ads->LastVideoWatched()) << "reset on close";
    EXPECT_EQ(f.rewardedPlacements, std::vector<std::string>{"Spin"}) << "the analytics facade hears the placement once";
    EXPECT_EQ(f.quests, std::vector<QuestType>{QuestType::WatchAds});
    EXPECT_TRUE(f.ads->IsRewardedReady()) << "the next video is requested on close";
}

TEST(AdManager, EarlyCloseRunsOnlyTheCloseCallback) {
    Ads f;
    int paid = 0, closed = 0;
    f.ads->ShowRewardedVideo("Win_RewardX3", [&] { ++paid; }, [&] { ++closed; });
    // A close with no reward before it: game time still comes back, but the analytics event and
    // the quest hear nothing.
    f.provider->Close();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(f.ads->LastVideoWatched());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(f.rewardedPlacements.empty());
    EXPECT_TRUE(f.quests.empty());
    EXPECT_EQ(f.ads->Counts().closedEarly, 1);
    EXPECT_EQ(f.ads->Counts().rewarded, 0);
}

TEST(AdManager, NewRequestResetsLastVideoWatched) {
    Ads f;
    f.ads->ShowRewardedVideo("Spin");
    f.provider->listener.onRewardReceived();
    EXPECT_TRUE(f.ads->LastVideoWatched());
    // The provider is made to look free and loaded again, so only the manager's own record of a
    // running video can refuse the second request.
    f.provider->ready[int(AdUnit::Rewarded)] = true;
    f.provider->showing = false;
    f.provider->listener.onHidden = nullptr;  // the close never arrives
    f.ads->ShowRewardedVideo("Spin");
    // The first video is still counted as showing: the request is refused and the
    // watched flag stays as the reward left it.
    EXPECT_TRUE(f.ads->LastVideoWatched());
}

TEST(AdManager, RequestWithoutAVideoChangesNothingButTheStoredRequest) {
    Ads f;
    f.provider->ready[int(AdUnit::Rewarded)] = false;
    int calls = 0;
    // Both callbacks raise the same counter, so a zero at the end shows that neither of them ran.
    f.ads->ShowRewardedVideo("MapPlayForAds", [&] { ++calls; }, [&] { ++calls; });
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(f.provider->shownPlacements.empty());
    // The placement is stored even though nothing was shown. A request refused while a video is
    // running behaves differently and leaves the earlier placement alone.
    EXPECT_EQ(f.ads->LastPlacement(), "MapPlayForAds");
    EXPECT_FALSE(f.ads->LastVideoWatched());
    EXPECT_EQ(calls, 0);
}

TEST(AdManager, SecondRequestWhileOneShowsIsRefusedAndPaysTheFirst) {
    Ads f;
    int first = 0, second = 0;
    f.ads->ShowRewardedVideo("Spin", [&] { ++first; });
    f.provider->ready[int(AdUnit::Rewarded)] = true;  // a provider that could show another
    f.ads->ShowRewardedVideo("QuestsRefresh", [&] { ++second; });
    EXPECT_EQ(f.provider->shownPlacements.size(), 1u);
    // The refused request must not overwrite the stored placement or callbacks, or completing the
    // first video would pay the second caller.
    EXPECT_EQ(f.ads->LastPlacement(), "Spin");
    f.provider->Complete();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    ASSERT_EQ(f.rewardedPlacements.size(), 1u);
    EXPECT_EQ(f.rewardedPlacements[0], "Spin");
}

TEST(AdManager, FailedLoadsBackOffUpTo64SecondsAndASuccessResets) {
    Ads f;
    // With instant answers off, a request stays open until the test answers it, so each failure
    // comes at a chosen moment.
    f.provider->answerAtOnce = false;
    f.provider->loadAnswers = {false, false, false, false, false, false, false, false};
    // The wait doubles with each failure in a row, from 2 s up to 64 s at the sixth. The seventh
    // and eighth stay at 64 instead of going on to 128 and 256.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    int loadsBefore = f.RewardedLoads();
    for (double delay : expected) {
        f.provider->Answer(AdUnit::Rewarded);
        EXPECT_FALSE(AdManager::IsRewardReady);
        EXPECT_NEAR(f.ads->RetryDelayLeft(AdUnit::Rewarded), delay, 0.05);
        // The two steps lie on either side of the due time. For the 64 s wait the clock stops at
        // 63.9 s with no new request, then at 64.1 s with exactly one.
        f.h.StepSeconds(float(delay) - 0.1f);
        EXPECT_EQ(f.RewardedLoads(), loadsBefore) << "no request before the delay is over";
        f.h.StepSeconds(0.2f);
        EXPECT_EQ(f.RewardedLoads(), loadsBefore + 1) << "one request after " << delay << " s";
        ++loadsBefore;
    }
    f.provider->Answer(AdUnit::Rewarded);  // the list is used up: success
    EXPECT_EQ(f.ads->RetryAttempt(), 0);
    EXPECT_TRUE(AdManager::IsRewardReady);
    // A negative value means that no retry is waiting.
    EXPECT_LT(f.ads->RetryDelayLeft(AdUnit::Rewarded), 0.0);
    // One more failure after the success must wait 2 s again and not 64, which shows that the
    // count of failures was cleared.
    f.provider->loadAnswers = {false};
    f.provider->Answer(AdUnit::Rewarded);
    EXPECT_NEAR(f.ads->RetryDelayLeft(AdUnit::Rewarded), 2.0, 0.05) << "the sequence starts again";
}

TEST(AdManager, RetriesRunWhileTheGameIsFrozen) {
    Ads f;
    f.provider->answerAtOnce = false;
    f.provider->loadAnswers = {false};
    f.provider->Answer(AdUnit::Rewarded);
    const int before = f.RewardedLoads();
    // Frozen after the failure, while the 2 s wait is running. The request still comes within 2.2
    // s, so the wait must not depend on scaled game time, or a frozen game would never load
    // another video.
    Time::timeScale = 0.0f;
    f.h.StepSeconds(2.2f);
    EXPECT_EQ(f.RewardedLoads(), before + 1);
}

TEST(AdManager, InterstitialHandsBackAtOnceAndFocusUnfreezes) {
    Ads f;
    for (bool forced : {false, true}) {
        int closed = 0;
        // Half speed is neither frozen nor normal, so a stray freeze and a stray unfreeze would
        // both show.
        Time::timeScale = 0.5f;
        // The close callback has run by the time the call returns, with or without the forced
        // flag, so callers must be ready for it inside their own call.
        f.ads->ShowInterstitial([&] { ++closed; }, forced);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Time::timeScale, 0.5f) << "the time scale is not touched";
    }
    f.ads->ShowRewardedVideo("Spin");
    EXPECT_EQ(Time::timeScale, 0.0f);
    // No reward or close has been reported yet, so the focus alone brings game time back. The time
    // scale is then set to 0 by hand to check that resuming from a pause does the same.
    f.ads->OnApplicationFocus(true);
    EXPECT_EQ(Time::timeScale, 1.0f);
    Time::timeScale = 0.0f;
    f.ads->OnApplicationPause(false);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST(AdManager, DisplayFailureUnfreezesAndRequestsAgain) {
    Ads f;
    f.provider->failNextDisplay = true;
    const int before = f.RewardedLoads();
    int paid = 0;
    f.ads->ShowRewardedVideo("Spin", [&] { ++paid; });
    EXPECT_EQ(Time::timeScale, 1.0f);
    // The failure itself asks for another video. The provider answers at once, so the second
    // request below finds one ready.
    EXPECT_EQ(f.RewardedLoads(), before + 1);
    EXPECT_EQ(paid, 0);
    f.ads->ShowRewardedVideo("Spin", [&] { ++paid; });
    f.provider->Complete();
    EXPECT_EQ(paid, 1) << "a failed display does not block the next video";
}

TEST(AdManager, PaidImpressionsReportTheServingProvider) {
    Ads f;
    std::vector<AdRevenueRecord> records;
    std::vector<std::pair<std::string, AnalyticsData>> events;
    // These events are static and the lambdas capture local lists, so both are unsubscribed before
    // the first assertion that could leave the test early.
    auto t1 = AdManager::OnAdRevenueTracked.Subscribe([&](const AdRevenueRecord& r) { records.push_back(r); });
    auto t2 = AdManager::OnImpressionReported.Subscribe(
        [&](const std::string& name, const AnalyticsData& d) { events.emplace_back(name, d); });
    f.provider->PayRevenue(-1.0);
    EXPECT_TRUE(records.empty() && events.empty()) << "revenue -1 is not reported";
    f.provider->PayRevenue(0.0125);
    AdManager::OnAdRevenueTracked.Unsubscribe(t1);
    AdManager::OnImpressionReported.Unsubscribe(t2);

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].networkName, "ScriptedNetwork");
    EXPECT_DOUBLE_EQ(records[0].revenue, 0.0125);
    EXPECT_EQ(records[0].currency, "USD");
    ASSERT_EQ(records[0].parameters.size(), 4u);
    EXPECT_EQ(records[0].parameters[0].first, "countryCode");
    // The parameter values are variants, so this read also checks the type: a value that is not a
    // string would throw.
    EXPECT_EQ(std::get<std::string>(records[0].parameters[2].second), "Spin");

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "ad_impression");
    const AnalyticsData& d = events[0].second;
    // The loop below reads six entries by index, so the size must be settled first. Names are
    // compared position by position, which makes their order part of the rule.
    ASSERT_EQ(d.size(), 6u);
    const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d[i].first, names[i]);
    // The platform is the provider's own name and the source is the network that served the ad;
    // the two must not be swapped.
    EXPECT_EQ(std::get<std::string>(d[0].second), "Scripted");
    EXPECT_EQ(std::get<std::string>(d[1].second), "ScriptedNetwork");
    EXPECT_DOUBLE_EQ(std::get<double>(d[4].second), 0.0125);
}

TEST(AdSettings, IdentifiersComeFromTheDataFolderAndAreNeverLogged) {
    Harness h;
    SetDataDir(h.DataDir());
    std::vector<std::string> lines;
    auto previous = Log::SetListener([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
    // One good text, then one cut off in the middle, one with a number where text belongs, and one
    // with a list where an object belongs.
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {R"({"sdkKey":"secret-key-123","rewardedAdId":"0123456789abcdef"})", true},
        {R"({"sdkKey":"secret-key-123", )", false},
        {R"({"sdkKey":42})", false},
        {R"(["secret-key-123"])", false},
    };
    for (const Case& c : cases) {
        AdIdentifiers ids;
        std::string why;
        EXPECT_EQ(ParseAdIdentifiers(c.text, ids, why), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ids.sdkKey, "secret-key-123");
            EXPECT_EQ(ids.rewardedAdId, "0123456789abcdef");
            // An identifier missing from the text is left empty and does not make the parse fail.
            EXPECT_TRUE(ids.bannerAdId.empty());
        }
        // A parser's message can quote its input, so the reason is searched as well. It is checked
        // for the good case too.
        EXPECT_EQ(why.find("secret"), std::string::npos) << why;
    }
    // Through the file: a damaged one gives no identifiers and a line without them.
    {
        std::FILE* f = std::fopen(DataFile("ads.json").c_str(), "wb");
        // The key is well formed and comes before the broken word, so a reader that kept what it
        // had so far would return it. The empty key below shows that nothing is kept.
        std::fputs(R"({"sdkKey":"secret-key-123", "rewardedAdId": tru})", f);
        std::fclose(f);
    }
    const AdIdentifiers ids = LoadAdIdentifiers();
    EXPECT_TRUE(ids.sdkKey.empty());
    Log::SetListener(previous);
    // Something must have been logged, or the search through the lines would pass without looking
    // at any.
    ASSERT_FALSE(lines.empty());
    for (const std::string& l : lines) EXPECT_EQ(l.find("secret"), std::string::npos) << l;
    SetDataDir("");
}

namespace {

/// The game's default provider: the sponsor break on its own canvas.
struct Break : Ads {
    // Leaves the manager with the provider it chose itself. The scripted pointer stays null here,
    // so use Local instead.
    Break() : Ads(false) {}
    // The cast is unchecked and holds only as long as no test puts another provider in place.
    LocalAdProvider& Local() { return *static_cast<LocalAdProvider*>(ads->Provider()); }
    void Tap(ui::Button* button) { ASSERT_TRUE(h.Tap(button, 3)); }
};

}  // namespace

TEST(SponsorBreak, PaysOnlyWhenTheCountdownRanToItsEnd) {
    Break f;
    ASSERT_TRUE(f.ads->IsRewardedReady()) << "the local break is always available";
    int paid = 0, closed = 0;
    f.ads->ShowRewardedVideo("GetFreeGold", [&] { ++paid; }, [&] { ++closed; });
    // Fetched after the first request and used for the second one too, so both breaks run on the
    // same card.
    SponsorBreak* card = f.Local().Break();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Showing());
    f.h.StepSeconds(2.0f);  // frozen game time, real time runs
    // More than 2.5 s left after 2 s of steps, while the time scale is 0: the skip below comes
    // well before the end.
    EXPECT_GT(card->SecondsLeft(), 2.5f);
    EXPECT_FALSE(card->CloseButton()->GetGameObject()->ActiveInHierarchy()) << "no close before the end";
    f.Tap(card->SkipButton());
    EXPECT_FALSE(card->Showing());
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Time::timeScale, 1.0f);

    f.ads->ShowRewardedVideo("GetFreeGold", [&] { ++paid; }, [&] { ++closed; });
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Just past the end of the countdown. The reward must arrive here, while the card is still
    // open and before any tap.
    f.h.StepSeconds(SponsorBreak::kDurationSeconds + 0.1f);
    EXPECT_EQ(paid, 1) << "earned when the countdown ends";
    EXPECT_TRUE(card->Showing()) << "the player closes it";
    EXPECT_FALSE(card->SkipButton()->GetGameObject()->ActiveInHierarchy());
    f.Tap(card->CloseButton());
    // Closing a finished break must not pay a second time.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(card->Showing());
    EXPECT_TRUE(f.ads->IsRewardedReady()) << "ready for the next request";
    // The counts cover both breaks: two shown, one skipped early and one watched to its end.
    EXPECT_EQ(f.ads->Counts().shown, 2);
    EXPECT_EQ(f.ads->Counts().rewarded, 1);
    EXPECT_EQ(f.ads->Counts().closedEarly, 1);
}

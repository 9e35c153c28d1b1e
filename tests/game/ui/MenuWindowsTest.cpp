// The profile, settings and rate-us windows, driven by taps on their real
// buttons: the name check, settings applied at once and saved on close, the
// back-to-menu button only in a match, the review routine's outcomes and the
// one-time rate-us prompt.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "game/GameScene.h"
#include "game/player/Character.h"
#include "game/services/ReviewClient.h"
#include "game/ui/LoadingWindow.h"
#include "game/shell/Map.h"
#include "game/ui/Settings.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/ProfileWindow.h"
#include "game/ui/menu/RateUsWindow.h"
#include "game/ui/menu/SettingsWindow.h"
#include "game/player/CharacterFixture.h"

using namespace game;

namespace {
// The tests reach each window through the interface's window list and get references, so a missing
// window is not checked for here. Steps and taps go through the scene's harness `h`.
struct Windows : gametest::GameScene {
    Windows()
        : GameScene([](const std::string&) {
              // Consent on record: the panel stays out of the way of the menu's buttons.
              PlayerPrefs::SetInt("gdpr", 1);
          }) {}
    MenuWindow& Menu() { return *UI().Windows().Menu.Get(); }
    SettingsWindow& SettingsW() { return *UI().Windows().Settings.Get(); }
    RateUsWindow& RateUs() { return *UI().Windows().RateUs.Get(); }
    // Text is only queued by FeedText; the two frames let the focused field take it in. Key events
    // fed earlier without a step go in with it, ahead of the text.
    void Type(const std::string& text) {
        engine::Input::FeedText(text);
        h.StepFrames(2);
    }
};
}  // namespace

// The check and the save look at different strings: blanks around a name don't count when deciding
// whether it is acceptable, yet they are stored with it.
TEST(ProfileWindow, NameIsCheckedTrimmedButSavedAsTyped) {
    Windows w;
    ProfileWindow* profile = w.Menu().Profile();
    ASSERT_NE(profile, nullptr);
    const std::string first = Saves::State().PlayerName;
    EXPECT_EQ(w.Menu().PlayerNameTitle()->GetText(), first);
    w.Tap(w.Menu().ProfileButton());
    ASSERT_TRUE(profile->Opened());
    EXPECT_EQ(profile->NameField()->GetText(), first);
    EXPECT_TRUE(profile->SaveButton()->Interactable());

    // Emptying the field first leaves the four typed blanks as its whole content; with the old
    // name still there the check would pass.
    profile->NameField()->SetText("");
    w.Tap(profile->NameField());
    w.Type("    ");
    EXPECT_FALSE(profile->SaveButton()->Interactable()) << "blanks only";
    w.Tap(profile->SaveButton());
    EXPECT_TRUE(profile->Opened()) << "nothing saved";
    EXPECT_EQ(Saves::State().PlayerName, first);

    // The refused save left the four blanks in the field, so typing "Ann" makes "    Ann", seven
    // characters.
    w.Tap(profile->NameField());
    w.Type("Ann");
    EXPECT_TRUE(profile->SaveButton()->Interactable());
    w.Tap(profile->SaveButton());
    EXPECT_FALSE(profile->Opened());
    EXPECT_EQ(Saves::State().PlayerName, "    Ann") << "leading blanks are kept";
    EXPECT_EQ(w.Menu().PlayerNameTitle()->GetText(), "    Ann") << "the menu redraws the name";
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "    Ann") << "written to disk";

    // Closing without saving keeps the old name.
    w.Tap(w.Menu().ProfileButton());
    // SetText changes only the field. The saved name follows on Save, so closing here drops "Bob".
    profile->NameField()->SetText("Bob");
    w.Tap(profile->CloseButton());
    EXPECT_EQ(Saves::State().PlayerName, "    Ann");
    // One character that isn't blank is enough, whatever surrounds it.
    EXPECT_TRUE(ProfileWindow::NameAcceptable(" x "));
    EXPECT_FALSE(ProfileWindow::NameAcceptable(""));
}

TEST(ProfileWindow, KeysTypedFastEditTheNameInTheOrderTyped) {
    Windows w;
    ProfileWindow* profile = w.Menu().Profile();
    w.Tap(w.Menu().ProfileButton());
    ASSERT_TRUE(profile->Opened());
    // Eleven characters, against the twelve Backspaces below: the last one meets an empty field
    // and must do nothing.
    profile->NameField()->SetText("PLAYER 3581");
    w.Tap(profile->NameField());
    ASSERT_TRUE(profile->NameField()->IsFocused());
    // Queues press and release with no step between them, so the field has to work from the
    // ordered events. Looking at the key's state once a frame would find it already released.
    auto press = [](engine::KeyCode key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            engine::Input::FeedKey(key, true);
            engine::Input::FeedKey(key, false);
        }
    };
    // All within one frame: twelve Backspaces, then the new name.
    press(engine::KeyCode::Backspace, 12);
    w.Type("Newbie Ned");
    EXPECT_EQ(profile->NameField()->GetText(), "Newbie Ned");
    // A slip put right at once; a held key's repeats count; Delete, Home and End in their turn.
    engine::Input::FeedText("!x");
    // The name grows to "Newbie Ned!x". This Backspace leaves "Newbie Ned!", the held key's press
    // "Newbie Ned" and its repeat "Newbie Ne". Home and Delete give "ewbie Ne", R gives "Rewbie
    // Ne", and End with s gives "Rewbie Nes". Handling text and keys as separate batches would
    // give another result.
    press(engine::KeyCode::Backspace);
    engine::Input::FeedKey(engine::KeyCode::Backspace, true);
    engine::Input::FeedKey(engine::KeyCode::Backspace, true, /*repeat=*/true);
    engine::Input::FeedKey(engine::KeyCode::Backspace, false);
    press(engine::KeyCode::Home);
    press(engine::KeyCode::Delete);
    engine::Input::FeedText("R");
    press(engine::KeyCode::End);
    w.Type("s");
    EXPECT_EQ(profile->NameField()->GetText(), "Rewbie Nes");
    w.Tap(profile->SaveButton());
    EXPECT_EQ(Saves::State().PlayerName, "Rewbie Nes");
    EXPECT_EQ(w.Menu().PlayerNameTitle()->GetText(), "Rewbie Nes");
}

TEST(SettingsWindow, ChangesApplyAtOnceAndAreSavedOnClose) {
    Windows w;
    SettingsWindow& s = w.SettingsW();
    // Hiding the window before it was ever opened leaves the choices alone.
    s.Hide();
    EXPECT_TRUE(Saves::State().Sounds);
    EXPECT_FLOAT_EQ(Saves::State().CameraSensitivity, 0.19f);
    w.Tap(w.Menu().SettingsButton());
    ASSERT_TRUE(s.Opened());
    EXPECT_FALSE(s.MenuButton()->ActiveSelf()) << "opened from the menu: no way back to it";
    EXPECT_EQ(s.WindowRoot()->anchoredPosition, engine::Vector2(0, 31));
    EXPECT_TRUE(s.SoundsToggle()->IsOn());
    EXPECT_TRUE(s.QualityToggle(0)->IsOn()) << "Auto by default";

    w.Tap(s.SoundsToggle());
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f) << "sound off at once";
    w.Tap(s.VibroToggle());
    EXPECT_FALSE(Settings::HapticsEnabled());
    w.Tap(s.InvertToggle());
    EXPECT_TRUE(Saves::State().InvertLook);
    // The press lands just short of the slider's end, so the value is compared with the limit
    // within a tolerance. The field of view below is tested the same way at its lower end.
    w.TapAt(s.SensitivitySlider(), 0.99f);
    EXPECT_NEAR(Saves::State().CameraSensitivity, SettingsWindow::kMaxSensitivity, 0.05f);
    w.TapAt(s.FieldOfViewSlider(), 0.01f);
    EXPECT_NEAR(Saves::State().FieldOfView, SettingsWindow::kMinFieldOfView, 2.0f);
    // The toggle's index is also the value stored as GraphicsQuality, which is expected to be 1
    // after closing.
    w.Tap(s.QualityToggle(1));
    EXPECT_EQ(Settings::ChosenWorldScale(), 0.5f) << "Low draws the world at half resolution";
    EXPECT_EQ(engine::RenderScaleSettings::mode, engine::RenderScaleMode::Fixed) << "the renderer's setting";
    EXPECT_EQ(engine::RenderScaleSettings::fixedScale, 0.5f);
    EXPECT_FALSE(s.QualityToggle(0)->IsOn()) << "one quality at a time";

    w.Tap(s.CloseButton());
    EXPECT_FALSE(s.Opened());
    PlayerPrefs::Reset();
    // Each default passed here differs from the expected value, so a key that was never written
    // fails the check instead of passing by its default.
    EXPECT_EQ(PlayerPrefs::GetInt("Sounds", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibro", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("InvertLook", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("GraphicsQuality", 0), 1);
    EXPECT_NEAR(PlayerPrefs::GetFloat("FieldOfView", 0), Saves::State().FieldOfView, 1e-4f);

    // Reopened, it shows what was saved.
    Saves::Unload();
    // With the state unloaded, the controls have to be filled from the stored values and not from
    // what the taps left in memory.
    w.Tap(w.Menu().SettingsButton());
    EXPECT_FALSE(s.SoundsToggle()->IsOn());
    EXPECT_TRUE(s.QualityToggle(1)->IsOn());
    EXPECT_NEAR(s.FieldOfViewSlider()->Value(), Saves::State().FieldOfView, 1e-4f);
    w.Tap(s.QualityToggle(0));
    EXPECT_EQ(engine::RenderScaleSettings::mode, engine::RenderScaleMode::Auto) << "Auto hands the choice back";
    w.Tap(s.CloseButton());
    // The volume and the render scale are static and outlive this scene, so they are put back for
    // the tests that follow.
    engine::AudioListener::SetVolume(1.0f);
    engine::RenderScaleSettings::Reset();
}

TEST(SettingsWindow, DuringAMatchItLeadsBackToTheMenuAndTheViewFollowsTheChoice) {
    Windows w;
    w.Menu().SelectedPlayer = PlayerType::Human;
    w.Menu().StartGame();
    // At most 1800 steps, so a loading screen that never closes fails the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 60 * 30 && w.UI().Windows().Loading->Opened(); ++i) w.h.Step();
    ASSERT_FALSE(w.UI().Windows().Loading->Opened());
    ASSERT_NE(Map::Instance()->CurrentLevel(), nullptr);
    // The way in during a match: the pause overlay's Settings.
    PauseWindow* pause = w.UI().Windows().Pause.Get();
    pause->Show();
    w.h.Step();
    w.Tap(pause->SettingsButton());
    SettingsWindow& s = w.SettingsW();
    ASSERT_TRUE(s.Opened());
    ASSERT_TRUE(s.MenuButton()->ActiveSelf()) << "in a match: the way back is offered";
    // The match is already running, so the camera has to pick up the new value within a few
    // frames, without a new level or character.
    w.TapAt(s.FieldOfViewSlider(), 0.99f);
    w.h.StepFrames(3);
    Character* body = engine::FindObjectOfType<Character>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetWorldCamera(), nullptr);
    EXPECT_NEAR(body->GetWorldCamera()->fieldOfView, SettingsWindow::kMaxFieldOfView, 6.0f)
        << "the camera takes the new field of view";

    // MenuButton gives the object that is shown or hidden, so the button to tap is fetched from
    // it.
    w.Tap(s.MenuButton()->GetComponent<engine::ui::Button>());
    w.h.Step();
    EXPECT_FALSE(s.Opened());
    EXPECT_FALSE(pause->Opened()) << "the overlay does not stay over the menu";
    // Leaving from the pause overlay must also undo what belongs to the match: time runs at normal
    // speed again and the level is gone.
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(w.Menu().Opened());
    EXPECT_EQ(Map::Instance()->CurrentLevel(), nullptr);
}

TEST(SettingsWindow, InvertLookTurnsTheVerticalLook) {
    for (bool invert : {false, true}) {
        character_test::CharacterFixture f;
        Saves::State().InvertLook = invert;
        // Replacing the owner's look callbacks gives the character a constant upward look of 1
        // with no pointer or touch involved.
        f.character->owner.lookActive = [] { return true; };
        f.character->owner.lookDelta = [] { return engine::Vector2(0.0f, 1.0f); };
        f.harness.Step();
        // Without inversion y must be positive, with it not positive. Zero would satisfy the
        // second case too, so the next check rules it out.
        EXPECT_EQ(f.character->axisLook.y > 0.0f, !invert);
        EXPECT_NE(f.character->axisLook.y, 0.0f);
        // The setting lives in the shared saved state, not in the fixture, so it would carry over
        // into later tests.
        Saves::State().InvertLook = false;
    }
}

namespace {
/// A review service that answers as told.
struct ScriptedReview : IReviewClient {
    bool requestOk, launchOk;
    // Points at a counter owned by the test, because the client itself is handed over as a
    // unique_ptr.
    int* launches;
    ScriptedReview(bool r, bool l, int* n) : requestOk(r), launchOk(l), launches(n) {}
    // The answer comes before this call returns, so the caller must cope with a callback that runs
    // inside its own request.
    void RequestReviewFlow(std::function<void(bool, const std::string&, const ReviewInfo&)> done) override {
        done(requestOk, requestOk ? "" : "PlayStoreNotFound", ReviewInfo{"page"});
    }
    void LaunchReviewFlow(const ReviewInfo&, std::function<void(bool)> done) override {
        // Counts attempts, so a launch that then reports failure is included.
        ++*launches;
        done(launchOk);
    }
};
}  // namespace

// A failed request must end the flow before any launch: the first case would launch successfully,
// yet expects 0 launches and an open window. A failed launch counts 1 and also leaves it open.
// Only success in both steps closes it.
TEST(RateUsWindow, ClosesOnlyWhenTheReviewFlowSucceeded) {
    const struct {
        bool request, launch;
        int launches;
        bool staysOpen;
    } cases[] = {{false, true, 0, true}, {true, false, 1, true}, {true, true, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.request) + std::to_string(c.launch));
        // Declared before the scene and so destroyed after it, which keeps the client's pointer
        // valid for as long as the window may hold the client.
        int launches = 0;
        // Must be set before the first Show, which is when the window makes its client.
        MakeReviewClient = [&] { return std::make_unique<ScriptedReview>(c.request, c.launch, &launches); };
        Windows w;
        RateUsWindow& r = w.RateUs();
        r.Show();
        w.h.Step();
        ASSERT_NE(r.ReviewManager(), nullptr) << "made on first show";
        w.Tap(r.RateButton());
        w.h.StepFrames(3);
        EXPECT_EQ(launches, c.launches);
        EXPECT_EQ(r.Opened(), c.staysOpen);
        if (r.Opened()) {
            w.Tap(r.CloseButton());
            EXPECT_FALSE(r.Opened()) << "the player can always close it";
        }
        // The factory is global and captures this pass's locals by reference, so it is cleared
        // before they go away.
        MakeReviewClient = nullptr;
    }
}

TEST(RateUsWindow, TheFollowUpShowsThePromptOnce) {
    Windows w;
    ASSERT_FALSE(Saves::State().RateUsShown);
    bool panel = false;
    // Starts a new follow-up on each call. The condition reads `panel` by reference, so changing
    // the variable later reaches a routine that is already waiting.
    auto follow = [&] {
        return w.UI().StartRoutine(
            RateUsWindow::FirstRewardFollowUp(engine::Ref<RateUsWindow>(&w.RateUs()), [&] { return panel; }));
    };
    follow();
    w.h.StepSeconds(2.5f);
    EXPECT_FALSE(w.RateUs().Opened()) << "waits for the player panel";
    panel = true;
    // The one-second delay counts from the panel's opening, not from the start of the routine: 2.5
    // seconds have already passed without effect. At 0.5 the prompt is still closed, and 0.6 more
    // makes 1.1, just past the delay.
    w.h.StepSeconds(0.5f);
    EXPECT_FALSE(w.RateUs().Opened()) << "and one second more";
    w.h.StepSeconds(0.6f);
    EXPECT_TRUE(w.RateUs().Opened());
    EXPECT_TRUE(Saves::State().RateUsShown);
    w.Tap(w.RateUs().CloseButton());
    // `panel` is still true, so this run has nothing to wait for but the delay, and three seconds
    // would be ample for a second prompt to appear.
    follow();
    w.h.StepSeconds(3.0f);
    EXPECT_FALSE(w.RateUs().Opened()) << "never a second time";
}

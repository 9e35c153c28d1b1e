#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "game/match/MatchFixture.h"
#include "game/player/input/LookZone.h"
#include "game/player/Player.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/player/ScreenEffects.h"
#include "game/shell/Interface.h"
#include "game/ui/match/GameWindow.h"

using namespace engine;
using namespace game;

namespace {

// A match whose HUD takes pointers through the UI event system, as fingers on the screen.
struct Touches : MatchFixture {
    Touches() {
        Start(MapType::Backrooms, PlayerType::Human);
        hud = Interface::Instance()->Windows().Game.Get();
        joystick = PlayerJoystick::Instance();
        look = LookZone::Instance();
        harness.Step();
    }
    void Feed(int id, PointerPhase phase, Vector2 at, Vector2 delta = Vector2(0)) {
        PointerEvent e;
        e.id = id;
        e.phase = phase;
        e.position = at;
        e.delta = delta;
        Input::FeedPointer(e);
    }
    float Yaw() const { return Player::Instance()->GetTransform()->EulerAngles().y; }
    /// Screen pixels of the stick's full deflection.
    float Reach() const {
        OnScreenStick* stick = joystick->Stick();
        return stick->radius * stick->GetComponent<ui::RectTransform>()->GetCanvas()->ScaleFactor();
    }

    GameWindow* hud = nullptr;
    PlayerJoystick* joystick = nullptr;
    LookZone* look = nullptr;
};

const Vector2 ThumbSpot{200, 200};   // inside the joystick zone (lower left)
const Vector2 LookSpot{760, 520};    // on the look area, clear of the buttons

}  // namespace

TEST(PlayerJoystick, AppearsUnderTheThumbSteersAndResetsToExactlyZeroOnLift) {
    Touches t;
    ASSERT_TRUE(t.joystick && t.hud->JoystickZone());
    EXPECT_FALSE(t.joystick->IsActive()) << "hidden until a thumb lands";
    t.Feed(1, PointerPhase::Down, ThumbSpot);
    t.harness.Step();
    EXPECT_TRUE(t.joystick->IsActive());
    const ui::Rect base = t.joystick->Stick()->GetComponent<ui::RectTransform>()->ScreenRect();
    EXPECT_LT(glm::distance(base.Center(), ThumbSpot), 1.0f) << "the base sits under the thumb";

    t.Feed(1, PointerPhase::Move, ThumbSpot + Vector2(t.Reach() * 2, 0), Vector2(t.Reach() * 2, 0));
    t.harness.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "clamped to full deflection";
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);

    // A second finger in the zone neither moves the stick nor takes it over.
    t.Feed(2, PointerPhase::Down, ThumbSpot + Vector2(60, 80));
    t.Feed(2, PointerPhase::Move, ThumbSpot + Vector2(60, 200), Vector2(0, 120));
    t.harness.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);

    t.Feed(1, PointerPhase::Move, ThumbSpot + Vector2(0, t.Reach() * 0.5f), Vector2(0, 1));
    t.Feed(1, PointerPhase::Up, ThumbSpot + Vector2(0, t.Reach() * 0.5f));
    t.harness.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(t.joystick->IsActive());
    t.Feed(2, PointerPhase::Up, ThumbSpot + Vector2(60, 200));
    t.harness.Step();
}

TEST(PlayerJoystick, ATouchThatStartsWhileNotInteractiveNeverSteers) {
    Touches t;
    t.joystick->SetInteractive(false);
    t.Feed(1, PointerPhase::Down, ThumbSpot);
    t.harness.Step();
    t.joystick->SetInteractive(true);
    t.Feed(1, PointerPhase::Move, ThumbSpot + Vector2(0, t.Reach()), Vector2(0, t.Reach()));
    t.harness.Step();
    EXPECT_FALSE(t.joystick->IsActive());
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    t.Feed(1, PointerPhase::Up, ThumbSpot);
    t.harness.Step();
    // At round end new touches are refused too.
    Interface::Instance()->SetGameStatus(StatusOfGame::RoundEnd);
    t.Feed(3, PointerPhase::Down, ThumbSpot);
    t.harness.Step();
    EXPECT_FALSE(t.joystick->IsActive());
}

TEST(LookZone, AMovingFingerTurnsTheViewARestingOneTurnsNothing) {
    Touches t;
    ASSERT_NE(t.look, nullptr);
    const float yaw0 = t.Yaw();
    t.Feed(5, PointerPhase::Down, LookSpot);
    t.harness.Step();
    EXPECT_TRUE(t.look->IsActive());
    t.Feed(5, PointerPhase::Move, LookSpot + Vector2(40, 0), Vector2(40, 0));
    t.harness.Step();
    const float yaw1 = t.Yaw();
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(yaw0, yaw1)), 0.5f) << "the drag turned the view";
    EXPECT_EQ(t.look->CurrentTouchDelta(), Vector2(0)) << "the delta lives for its own frame only";
    t.harness.StepFrames(10);
    EXPECT_FLOAT_EQ(t.Yaw(), yaw1) << "a finger resting on the area turns nothing";
    EXPECT_EQ(t.look->CurrentTouchPosition(), LookSpot + Vector2(40, 0));

    // The joystick thumb and the look finger work at once.
    t.Feed(6, PointerPhase::Down, ThumbSpot);
    t.Feed(6, PointerPhase::Move, ThumbSpot + Vector2(0, t.Reach()), Vector2(0, t.Reach()));
    t.Feed(5, PointerPhase::Move, LookSpot, Vector2(-40, 0));
    t.harness.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(yaw1, t.Yaw())), 0.5f);

    t.Feed(5, PointerPhase::Up, LookSpot);
    t.Feed(6, PointerPhase::Up, ThumbSpot);
    t.harness.Step();
    EXPECT_FALSE(t.look->IsActive());
    // Dead players (joystick not interactive) cannot start looking.
    t.joystick->SetInteractive(false);
    t.Feed(7, PointerPhase::Down, LookSpot);
    t.harness.Step();
    EXPECT_FALSE(t.look->IsActive());
}

TEST(ScreenEffects, DeathFadesToRedAndNormalSnapsBackToWhite) {
    Touches t;
    ScreenEffects* fx = ScreenEffects::Instance();
    ASSERT_NE(fx, nullptr);
    fx->ShowWeaponEffect(ScreenEffects::Effects::Death, 1.0f);
    t.harness.StepSeconds(0.5f);
    const Color half = Renderer::ColorFilter();
    EXPECT_FLOAT_EQ(half.r, 1.0f);
    EXPECT_NEAR(half.g, 0.5f, 0.05f);
    t.harness.StepSeconds(0.6f);
    EXPECT_EQ(Renderer::ColorFilter(), Color(1, 0, 0, 1));

    fx->ShowWeaponEffect(ScreenEffects::Effects::Death, 1.0f);
    fx->ShowWeaponEffect(ScreenEffects::Effects::Normal, 0.0f);
    t.harness.StepSeconds(1.2f);
    EXPECT_EQ(Renderer::ColorFilter(), Color(1, 1, 1, 1)) << "the running fade does not come back";
    fx->ShowWeaponEffect(static_cast<ScreenEffects::Effects>(7), 0.0f);
    EXPECT_EQ(Renderer::ColorFilter(), Color(1, 1, 1, 1));
}

TEST(PlayerJoystick, AThumbOnTheHudsVeryFirstFrameKeepsTheJoystickShown) {
    MatchFixture f;
    ASSERT_NE(StartDirectMatch(MapType::Backrooms, PlayerType::Human), nullptr);
    PointerEvent e;
    e.id = 1;
    e.phase = PointerPhase::Down;
    e.position = ThumbSpot;
    Input::FeedPointer(e);
    f.harness.Step();  // the press is handled before the joystick's first-frame set-up
    f.harness.Step();
    ASSERT_NE(PlayerJoystick::Instance(), nullptr);
    EXPECT_TRUE(PlayerJoystick::Instance()->IsActive());
}

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "game/match/MatchFixture.h"
#include "game/match/MatchSummary.h"
#include "game/player/input/LookZone.h"
#include "game/player/Player.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/player/ScreenEffects.h"
#include "game/ui/Interface.h"
#include "game/player/Character.h"
#include "game/player/weapons/Weapon.h"
#include "game/tools/Footsteps.h"
#include "game/player/rig/Motions.h"
#include "game/player/rig/WingsPose.h"
#include "game/player/Movement.h"
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/render/SpriteRenderer.h"
#include <set>
#include "game/data/PlayerPrefs.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/SettingsWindow.h"
#include "game/shell/Map.h"

using namespace engine;
using namespace game;

namespace {

// A match whose HUD takes pointers through the UI event system, as fingers on the screen.
struct Touches : MatchFixture {
    explicit Touches(MapType map = MapType::Backrooms, PlayerType side = PlayerType::Human) {
        Start(map, side);
        hud = Interface::Instance()->Windows().Game.Get();
        joystick = PlayerJoystick::Instance();
        look = LookZone::Instance();
        harness.Step();
        // The computer nextbots chase the player: here they must not end a test early.
        if (Player* p = Player::Instance()) p->IsInvulnerable = true;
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
    static Vector2 CentreOf(ui::Button* b) { return b->GetComponent<ui::RectTransform>()->ScreenRect().Center(); }
    /// A finger down and up again on a button, one frame apart.
    void Tap(int id, ui::Button* b) { ASSERT_TRUE(harness.Tap(b, id)); }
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

namespace {

Weapon* Equipped() {
    Player* p = Player::Instance();
    return p && p->CharacterCore() ? p->CharacterCore()->GetEquippedWeapon() : nullptr;
}

}  // namespace

// A thumb held on FIRE shoots whatever the weapon is: semi-automatic weapons fire in the
// phase the button sends every frame while it is held, so holding must shoot more than once.
TEST(FireButton, HoldingItShootsEverySideAndWeapon) {
    struct Case { MapType map; PlayerType side; LootType weapon; };
    for (const Case& c : {Case{MapType::Backrooms, PlayerType::Human, LootType::Weapon_1},     // pistol
                          Case{MapType::Backrooms, PlayerType::Human, LootType::Weapon_16},    // sandbox shotgun
                          Case{MapType::Backrooms, PlayerType::Human, LootType::Weapon_4},     // automatic rifle
                          Case{MapType::Labyrinth, PlayerType::SuperTitan, LootType::None}}) {  // titan launcher
        SCOPED_TRACE(EnumName(c.side) + " " + EnumName(c.weapon));
        MatchFixture f;
        ASSERT_NE(f.Start(c.map, c.side), nullptr);
        f.harness.StepSeconds(1.0f);  // the titan's launcher comes after half a second
        Player* p = Player::Instance();
        if (c.weapon != LootType::None) p->PickUpLoot(c.weapon);
        f.harness.Step();
        Weapon* w = Equipped();
        ASSERT_NE(w, nullptr);
        GameWindow* hud = Interface::Instance()->Windows().Game.Get();
        ASSERT_TRUE(hud->FireButton()->GetGameObject()->ActiveInHierarchy());
        const int before = w->GetAmmunitionCurrent() + w->GetBulletCountExceptCurrent();
        PointerEvent e;
        e.id = 9;
        e.phase = PointerPhase::Down;
        e.position = Touches::CentreOf(hud->FireButton());
        Input::FeedPointer(e);
        f.harness.StepSeconds(1.5f);
        EXPECT_TRUE(hud->FireHeld());
        const int after = w->GetAmmunitionCurrent() + w->GetBulletCountExceptCurrent();
        const int wanted = c.side == PlayerType::SuperTitan ? 1 : 2;
        EXPECT_GE(before - after, wanted) << "rounds fired while FIRE was held";
        e.phase = PointerPhase::Up;
        Input::FeedPointer(e);
        f.harness.Step();
        EXPECT_FALSE(p->CharacterCore()->Firing()) << "lifting the thumb lets go of the trigger";
    }
}

// One thumb fires and aims: the drag that starts on FIRE turns the view like the look area,
// the button rides under the thumb and flies home when it lifts.
TEST(FireButton, TheFingerOnItTurnsTheViewAndTheButtonFollows) {
    Touches t;
    Player::Instance()->PickUpLoot(LootType::Weapon_1);
    t.harness.Step();
    ui::Button* fire = t.hud->FireButton();
    const Vector2 home = Touches::CentreOf(fire);
    const float yaw0 = t.Yaw();
    t.Feed(3, PointerPhase::Down, home);
    t.harness.Step();
    EXPECT_TRUE(t.look->IsActive()) << "the fire finger looks too";
    Vector2 at = home;
    for (int i = 0; i < 5; ++i) {
        at += Vector2(-20, 8);
        t.Feed(3, PointerPhase::Move, at, Vector2(-20, 8));
        t.harness.Step();
    }
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(yaw0, t.Yaw())), 5.0f) << "the drag on FIRE turned the view";
    t.harness.Step();
    EXPECT_LT(glm::distance(Touches::CentreOf(fire), at), 2.0f) << "the button sits under the thumb";
    t.Feed(3, PointerPhase::Up, at);
    t.harness.StepSeconds(0.3f);
    EXPECT_FALSE(t.look->IsActive());
    EXPECT_LT(glm::distance(Touches::CentreOf(fire), home), 1.0f) << "the button is back home";
    // With another finger already looking, FIRE still shoots for exactly as long as it is held.
    t.Feed(6, PointerPhase::Down, LookSpot);
    t.harness.Step();
    t.Feed(7, PointerPhase::Down, home);
    t.harness.StepSeconds(0.3f);
    EXPECT_TRUE(Player::Instance()->CharacterCore()->Firing());
    t.Feed(7, PointerPhase::Up, home);
    t.harness.StepFrames(2);
    EXPECT_FALSE(Player::Instance()->CharacterCore()->Firing()) << "the trigger follows the fire finger";
    EXPECT_TRUE(t.look->IsActive()) << "the looking finger still looks";
    t.Feed(6, PointerPhase::Up, LookSpot);
    t.harness.StepSeconds(0.3f);

    // The look area works on its own again afterwards.
    const float yaw1 = t.Yaw();
    t.Feed(4, PointerPhase::Down, LookSpot);
    t.Feed(4, PointerPhase::Move, LookSpot + Vector2(30, 0), Vector2(30, 0));
    t.harness.Step();
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(yaw1, t.Yaw())), 0.5f);
    t.Feed(4, PointerPhase::Up, LookSpot);
    t.harness.Step();
}

// Shooting the last round with no spare magazine pulses AMMO; tapping it brings a magazine
// and ends the pulse.
TEST(AddAmmoButton, PulsesWhenTheWeaponRunsDryAndATapEndsIt) {
    PlayerPrefs::DeleteKey(GameWindow::kAddAmmoAdKey);  // the first magazine is free, whoever played before
    Touches t;
    Player::Instance()->PickUpLoot(LootType::Weapon_16);
    t.harness.Step();
    Weapon* w = Equipped();
    ASSERT_NE(w, nullptr);
    ui::Button* ammo = t.hud->AddAmmoButton();
    ASSERT_TRUE(ammo->GetGameObject()->ActiveInHierarchy());
    const Vector3 rest = ammo->GetTransform()->LocalScale();
    t.Feed(3, PointerPhase::Down, Touches::CentreOf(t.hud->FireButton()));
    for (int i = 0; i < 40 && !t.hud->AddAmmoHighlightShown(); ++i) t.harness.StepSeconds(0.5f);
    t.Feed(3, PointerPhase::Up, Touches::CentreOf(t.hud->FireButton()));
    t.harness.Step();
    EXPECT_FALSE(w->HasAmmunition());
    EXPECT_EQ(w->GetBulletCountExceptCurrent(), 0);
    ASSERT_TRUE(t.hud->AddAmmoHighlightShown()) << "no pulse on an empty weapon";
    bool pulsed = false;
    for (int i = 0; i < 20; ++i) {
        t.harness.StepSeconds(0.05f);
        pulsed = pulsed || ammo->GetTransform()->LocalScale().x > rest.x * 1.02f;
    }
    EXPECT_TRUE(pulsed) << "the button beats";
    t.Tap(5, ammo);
    EXPECT_FALSE(t.hud->AddAmmoHighlightShown());
    EXPECT_EQ(ammo->GetTransform()->LocalScale(), rest);
    t.harness.StepSeconds(3.0f);
    EXPECT_GT(w->GetAmmunitionCurrent() + w->GetBulletCountExceptCurrent(), 0) << "the tap brought rounds";
}

// Escape (a phone's back gesture) pauses the match under an overlay; Resume, Escape again or a
// lost focus behave as a player expects, and "Back to menu" leaves the match.
TEST(PauseWindow, EscapePausesTimeAndTheOverlayResumesOrLeaves) {
    Touches t;
    PauseWindow* pause = Interface::Instance()->Windows().Pause.Get();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->Opened());
    Input::FeedKey(KeyCode::Escape, true);
    t.harness.Step();
    Input::FeedKey(KeyCode::Escape, false);
    t.harness.Step();
    ASSERT_TRUE(pause->Opened());
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Time stands: a push on the stick moves nothing.
    const Vector3 at = Player::Instance()->GetTransform()->Position();
    const double gameTime = Time::time;
    t.Feed(1, PointerPhase::Down, ThumbSpot);
    t.Feed(1, PointerPhase::Move, ThumbSpot + Vector2(0, t.Reach()), Vector2(0, t.Reach()));
    t.harness.StepSeconds(0.5f);
    EXPECT_EQ(Time::time, gameTime);
    EXPECT_LT(glm::distance(Player::Instance()->GetTransform()->Position(), at), 0.01f);
    t.Feed(1, PointerPhase::Up, ThumbSpot);
    // Settings open over the overlay and close back to it, the time still stopped.
    t.Tap(2, pause->SettingsButton());
    SettingsWindow* settings = Interface::Instance()->Windows().Settings.Get();
    ASSERT_TRUE(settings->Opened());
    t.Tap(2, settings->CloseButton());
    EXPECT_FALSE(settings->Opened());
    EXPECT_TRUE(pause->Opened());
    EXPECT_EQ(Time::timeScale, 0.0f);
    t.Tap(2, pause->ResumeButton());
    EXPECT_FALSE(pause->Opened());
    EXPECT_EQ(Time::timeScale, 1.0f);
    t.harness.Step();
    EXPECT_GT(Time::time, gameTime);

    // Escape toggles; losing the window focus pauses too.
    Input::FeedKey(KeyCode::Escape, true);
    t.harness.Step();
    Input::FeedKey(KeyCode::Escape, false);
    t.harness.Step();
    EXPECT_TRUE(pause->Opened());
    Input::FeedKey(KeyCode::Escape, true);
    t.harness.Step();
    Input::FeedKey(KeyCode::Escape, false);
    t.harness.Step();
    EXPECT_FALSE(pause->Opened());
    t.harness.GetEngine().Focus(false);
    t.harness.Step();
    EXPECT_TRUE(pause->Opened());
    EXPECT_EQ(Time::timeScale, 0.0f);
    t.harness.GetEngine().Focus(true);
    const double frozen = Time::time;
    t.harness.StepFrames(3);
    EXPECT_EQ(Time::time, frozen) << "the returning focus does not run the game under the overlay";

    t.Tap(3, pause->MenuButton());
    EXPECT_FALSE(pause->Opened());
    EXPECT_EQ(Time::timeScale, 1.0f);
    t.harness.Step();
    EXPECT_EQ(Map::Instance()->CurrentLevel(), nullptr) << "the match is gone";
    EXPECT_EQ(Player::Instance(), nullptr);
    EXPECT_FALSE(t.hud->Opened());
    EXPECT_TRUE(Interface::Instance()->Windows().Menu->Opened());
}

// The match report tells how far the player went and its longest stand: a thumb walks the
// player for two seconds, then it stands for three.
TEST(MatchReport, ThePlayersDistanceAndLongestStandComeFromItsMoves) {
    Touches t;
    t.harness.StepSeconds(0.5f);
    t.Feed(1, PointerPhase::Down, ThumbSpot);
    t.Feed(1, PointerPhase::Move, ThumbSpot + Vector2(0, t.Reach()), Vector2(0, t.Reach()));
    t.harness.StepSeconds(2.0f);
    t.Feed(1, PointerPhase::Up, ThumbSpot + Vector2(0, t.Reach()));
    t.harness.StepSeconds(3.0f);
    const nlohmann::json player = MatchSummaryJson()["player"];
    ASSERT_TRUE(player.contains("distance_m") && player.contains("longest_still_s"));
    const float walked = player["distance_m"].get<float>();
    EXPECT_GT(walked, 2.0f);
    EXPECT_LT(walked, 20.0f);
    // Three seconds standing, plus any moment spent against a wall at the end of the walk.
    EXPECT_GE(player["longest_still_s"].get<float>(), 2.9f);
    EXPECT_LT(player["longest_still_s"].get<float>(), 5.0f);
}

// Walking is heard: steps on the ground's surface, quicker when running, none standing still;
// the jump button sounds the jump and coming down the landing.
TEST(Footsteps, WalkingRunningAndJumpingAreHeard) {
    Touches t(MapType::Sandbox);
    auto* feet = Player::Instance()->GetComponent<Footsteps>();
    ASSERT_NE(feet, nullptr);
    t.harness.StepSeconds(0.5f);
    EXPECT_EQ(feet->StepsPlayed(), 0) << "standing makes no sound";
    auto hold = [&](float deflection, float seconds) {
        t.Feed(1, PointerPhase::Down, ThumbSpot);
        t.Feed(1, PointerPhase::Move, ThumbSpot + Vector2(0, t.Reach() * deflection), Vector2(0, t.Reach() * deflection));
        const int before = feet->StepsPlayed();
        t.harness.StepSeconds(seconds);
        t.Feed(1, PointerPhase::Up, ThumbSpot);
        t.harness.StepSeconds(0.3f);
        return feet->StepsPlayed() - before;
    };
    const int walked = hold(0.6f, 2.0f);
    EXPECT_GE(walked, 3);
    const std::string ground = feet->LastSurface();
    EXPECT_TRUE(ground == "Concrete" || ground == "Metal" || ground == "Dirt" || ground == "Blood") << ground;
    for (const std::string& clip : {"Sounds/Player/Footstep_" + ground, std::string("Sounds/Player/Jump"),
                                    std::string("Sounds/Player/Land")})
        EXPECT_NE(feet->loadClip(clip), nullptr) << clip << " is generated";
    const int ran = hold(1.0f, 2.0f);
    EXPECT_GT(ran, walked) << "a run patters faster";
    const int still = feet->StepsPlayed();
    t.harness.StepSeconds(1.0f);
    EXPECT_EQ(feet->StepsPlayed(), still);

    t.Tap(2, t.hud->JumpButton());
    t.harness.StepSeconds(1.5f);
    EXPECT_EQ(feet->JumpsPlayed(), 1);
    EXPECT_EQ(feet->LandingsPlayed(), 1);
}

namespace {

/// The first child of `parent` named `name`, searched depth first.
GameObject* FindNamed(GameObject* parent, const std::string& name) {
    for (GameObject* c : parent->Children()) {
        if (c->Name() == name) return c;
        if (GameObject* f = FindNamed(c, name)) return f;
    }
    return nullptr;
}

}  // namespace

// A nextbot with wings time holds JUMP: the wings flap ("Fly") and their loop plays until the
// thumb lifts; its view keeps the camera's own angle.
TEST(PlayerGear, TheWingsFlapAndSingWhileJumpIsHeld) {
    Touches t(MapType::Sandbox, PlayerType::Nextbot);
    Player* p = Player::Instance();
    EXPECT_NEAR(p->MainCamera()->fieldOfView, 70.0f, 4.0f) << "not the bare character's 100 degrees";
    p->PickUpLoot(LootType::Wings);
    t.harness.Step();
    GameObject* wings = FindNamed(p->GetGameObject(), "Wings");
    GameObject* music = FindNamed(p->GetGameObject(), "JumpMusic");
    ASSERT_TRUE(wings && music);
    auto* animator = wings->GetComponent<Animator>();
    auto* loop = music->GetComponent<AudioSource>();
    ASSERT_TRUE(animator && loop);
    const Vector2 jump = Touches::CentreOf(t.hud->JumpButton());
    t.Feed(2, PointerPhase::Down, jump);
    t.harness.StepSeconds(0.5f);
    EXPECT_TRUE(wings->ActiveSelf());
    EXPECT_TRUE(animator->GetBool("Fly"));
    EXPECT_TRUE(wings->GetComponent<WingsPose>()->Flapping());
    EXPECT_TRUE(loop->isPlaying()) << "the wings' loop";
    t.Feed(2, PointerPhase::Up, jump);
    t.harness.StepSeconds(0.3f);
    EXPECT_FALSE(animator->GetBool("Fly"));
    EXPECT_FALSE(loop->isPlaying());
}

// An animated skin plays its frames on the nextbot's face; a still one shows one picture.
TEST(PlayerGear, AnAnimatedSkinPlaysItsFrames) {
    Touches t(MapType::Sandbox, PlayerType::Nextbot);
    Player* p = Player::Instance();
    const auto& skins = Configuration::Data().GetPlayerSkins(PlayerType::Nextbot);
    int animated = -1, still = -1;
    for (size_t i = 0; i < skins.size(); ++i) {
        if (skins[i].IsGIF && animated < 0) animated = int(i);
        if (!skins[i].IsGIF && still < 0) still = int(i);
    }
    ASSERT_GE(animated, 0);
    ASSERT_GE(still, 0);
    SpriteRenderer* face = FindNamed(p->GetGameObject(), "Face")->GetComponent<SpriteRenderer>();
    auto distinctFaces = [&](float seconds) {
        std::set<const void*> seen;
        for (int i = 0; i < int(seconds * 60); ++i) {
            t.harness.Step();
            seen.insert(face->sprite.texture.get());
        }
        return seen.size();
    };
    const size_t errorsBefore = engine::Log::ErrorCount();
    p->ForceSetSkin(animated);
    EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore) << "the frames end where the files do, with no missing file";
    EXPECT_GE(distinctFaces(1.0f), 3u);
    p->ForceSetSkin(still);
    EXPECT_EQ(distinctFaces(0.5f), 1u);
}

// The titan's body strides while the thumb walks it and tucks and lands around a jump.
TEST(PlayerGear, TheTitansBodyWalksJumpsAndLands) {
    Touches t(MapType::Sandbox, PlayerType::SuperTitan);
    Player* p = Player::Instance();
    GameObject* body = FindNamed(p->GetGameObject(), "Body");
    ASSERT_NE(body, nullptr);
    auto* animator = body->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(p->CharacterMovement()->titanAnimator.Get(), animator);
    const Vector3 rest = body->GetTransform()->LocalPosition();
    t.Feed(1, PointerPhase::Down, ThumbSpot);
    t.Feed(1, PointerPhase::Move, ThumbSpot + Vector2(0, t.Reach()), Vector2(0, t.Reach()));
    float dip = 0.0f;
    for (int i = 0; i < 60; ++i) {
        t.harness.Step();
        dip = std::max(dip, rest.y - body->GetTransform()->LocalPosition().y);
    }
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_GT(dip, 0.1f) << "the stride shows";
    t.Feed(1, PointerPhase::Up, ThumbSpot);
    t.harness.StepSeconds(0.5f);
    EXPECT_FALSE(animator->GetBool("IsMoving"));
    t.Feed(2, PointerPhase::Down, Touches::CentreOf(t.hud->JumpButton()));
    bool jumped = false;
    for (int i = 0; i < 20 && !jumped; ++i) {
        t.harness.Step();
        jumped = animator->GetCurrentAnimatorStateInfo(0).IsName("Jump");
    }
    EXPECT_TRUE(jumped);
    t.Feed(2, PointerPhase::Up, Touches::CentreOf(t.hud->JumpButton()));
    bool landed = false;
    for (int i = 0; i < 120 && !landed; ++i) {
        t.harness.Step();
        landed = animator->GetCurrentAnimatorStateInfo(0).IsName("Land");
    }
    EXPECT_TRUE(landed);
}

// Strafing leans the weapon (and a little the view) toward the side walked to.
TEST(PlayerGear, AStrafeLeansTheWeapon) {
    Touches t(MapType::Sandbox);
    Player::Instance()->PickUpLoot(LootType::Weapon_4);
    t.harness.StepSeconds(0.5f);
    LeaningMotion* item = nullptr;
    LeaningMotion* camera = nullptr;
    for (LeaningMotion* m : Player::Instance()->GetComponentsInChildren<LeaningMotion>(true))
        (m->motionType == MotionType::Item ? item : camera) = m;
    ASSERT_TRUE(item && camera);
    EXPECT_EQ(item->RotationTarget(), Vector3(0));
    t.Feed(1, PointerPhase::Down, ThumbSpot);
    t.Feed(1, PointerPhase::Move, ThumbSpot + Vector2(t.Reach() * 0.6f, 0), Vector2(t.Reach() * 0.6f, 0));
    t.harness.StepSeconds(0.6f);
    EXPECT_LT(item->RotationTarget().z, -1.0f) << "rolls into a strafe to the right";
    EXPECT_GT(item->LocationTarget().x, 0.002f);
    EXPECT_LT(camera->RotationTarget().z, -0.2f);
    t.Feed(1, PointerPhase::Up, ThumbSpot);
    t.harness.StepSeconds(1.0f);
    EXPECT_NEAR(item->RotationTarget().z, 0.0f, 0.3f);
}

// AIM lines the weapon's sights (iron sights or a red dot) up with the centre of the view; at the
// hip the crosshair marks the centre instead.
TEST(AimButton, AimingLinesTheSightsUpWithTheScreenCentre) {
    for (LootType weapon : {LootType::Weapon_1, LootType::Weapon_4, LootType::Weapon_8, LootType::Weapon_2}) {
        SCOPED_TRACE(EnumName(weapon));
        Touches t(MapType::Sandbox);
        Player* p = Player::Instance();
        p->PickUpLoot(weapon);
        t.harness.StepSeconds(1.0f);
        Weapon* w = Equipped();
        ASSERT_NE(w, nullptr);
        GameObject* rear = FindNamed(w->GetGameObject(), "Sight");
        GameObject* front = FindNamed(w->GetGameObject(), "SightFront");
        ASSERT_TRUE(rear && front) << "every weapon has sights";
        Transform* eye = p->MainCamera()->GetTransform();
        // Off the view's centre line, as an angle's tangent.
        auto offCentre = [&](GameObject* o) {
            const Vector3 local = eye->InverseTransformPoint(o->GetTransform()->Position());
            return local.z > 0.01f ? glm::length(Vector2(local.x, local.y)) / local.z : 10.0f;
        };
        EXPECT_TRUE(t.hud->CrosshairShown()) << "hip fire shows the crosshair";
        EXPECT_GT(offCentre(rear), 0.2f) << "at the hip the sights are off to the side";
        t.Tap(3, t.hud->AimButton());
        t.harness.StepSeconds(1.5f);
        ASSERT_TRUE(p->CharacterCore()->IsAiming());
        EXPECT_LT(offCentre(rear), 0.01f) << "the rear sight sits on the centre";
        EXPECT_LT(offCentre(front), 0.01f) << "and the front one in line with it";
        EXPECT_FALSE(t.hud->CrosshairShown()) << "the sights replace the crosshair";
        t.Tap(3, t.hud->AimButton());
        t.harness.StepSeconds(0.5f);
        EXPECT_TRUE(t.hud->CrosshairShown());
    }
}

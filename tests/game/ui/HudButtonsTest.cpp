#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/UI.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/data/Configuration.h"
#include "game/data/PlayerPrefs.h"
#include "game/agents/Nextbot.h"
#include "game/match/MatchFixture.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/input/LookZone.h"
#include "game/player/weapons/Weapon.h"
#include "game/services/AdManager.h"
#include "game/services/ScriptedAdProvider.h"
#include "game/ui/Interface.h"
#include "game/ui/match/GameWindow.h"

using namespace engine;
using namespace game;

namespace {

// A match with scripted rewarded videos, played with fingers, a pad and keys on the HUD.
struct Hud : MatchFixture {
    explicit Hud(PlayerType side = PlayerType::Human, MapType map = MapType::Backrooms) {
        AdManager::IsRewardReady = false;
        ads = GameObject::Create("Ads")->AddComponent<AdManager>();
        auto p = std::make_unique<game::testing::ScriptedAdProvider>();
        provider = p.get();
        ads->SetProvider(std::move(p));
        PlayerPrefs::DeleteKey(GameWindow::kAddAmmoAdKey);  // a fresh installation
        level = Start(map, side);
        hud = Interface::Instance()->Windows().Game.Get();
        harness.StepSeconds(1.0f);  // the start weapon arrives
        player = Player::Instance();
    }
    ~Hud() { Input::SetGamepadConnected(false); }
    static Vector2 CentreOf(ui::Button* b) { return b->GetComponent<ui::RectTransform>()->ScreenRect().Center(); }
    static bool Shown(const ui::Button* b) { return b && b->GetGameObject()->ActiveInHierarchy(); }
    void Feed(int id, PointerPhase phase, Vector2 at, Vector2 delta = Vector2(0)) {
        PointerEvent e;
        e.id = id;
        e.phase = phase;
        e.position = at;
        e.delta = delta;
        Input::FeedPointer(e);
    }
    void Tap(ui::Button* b) {
        ASSERT_TRUE(Shown(b));
        harness.Tap(b, 7);
    }
    void Pad(GamepadButton b) {
        Input::SetGamepadConnected(true);
        Input::FeedGamepadButton(b, true);
        harness.Step();
        Input::FeedGamepadButton(b, false);
        harness.Step();
    }
    void Key(KeyCode k) {
        Input::FeedKey(k, true);
        harness.Step();
        Input::FeedKey(k, false);
        harness.Step();
    }
    int Rounds() const {
        Weapon* w = player->CharacterCore() ? player->CharacterCore()->GetEquippedWeapon() : nullptr;
        return w ? w->GetAmmunitionCurrent() + w->GetBulletCountExceptCurrent() : -1;
    }
    int HumansOutlined() const {
        int n = 0;
        for (const Ref<Human>& h : level->Humans) n += h && h->OutlineShown();
        return n;
    }

    AdManager* ads = nullptr;
    game::testing::ScriptedAdProvider* provider = nullptr;
    Level* level = nullptr;
    GameWindow* hud = nullptr;
    Player* player = nullptr;
};

}  // namespace

// Which buttons each side gets, and the jump button a nextbot earns with wings time.
TEST(HudButtons, EachSideSeesItsOwnButtons) {
    struct Case { PlayerType side; MapType map; bool fire, aim, jump, view, wall, armor; };
    for (const Case& c : {Case{PlayerType::Human, MapType::Backrooms, true, true, true, false, false, true},
                          Case{PlayerType::Nextbot, MapType::Backrooms, false, false, false, true, true, true},
                          Case{PlayerType::SuperTitan, MapType::Labyrinth, true, false, true, false, false, true}}) {
        SCOPED_TRACE(EnumName(c.side));
        Hud h(c.side, c.map);
        EXPECT_EQ(Hud::Shown(h.hud->FireButton()), c.fire);
        EXPECT_EQ(Hud::Shown(h.hud->AimButton()), c.aim);
        EXPECT_EQ(Hud::Shown(h.hud->JumpButton()), c.jump);
        EXPECT_EQ(Hud::Shown(h.hud->CameraButton()), c.view);
        EXPECT_EQ(Hud::Shown(h.hud->WallVisionButton()), c.wall);
        EXPECT_EQ(Hud::Shown(h.hud->ArmorButton()), c.armor);
        if (c.side != PlayerType::Nextbot) continue;
        h.player->PickUpLoot(LootType::Wings);
        h.harness.Step();
        EXPECT_TRUE(Hud::Shown(h.hud->JumpButton())) << "wings time brings the jump";
        h.harness.StepSeconds(0.2f);
        h.Feed(2, PointerPhase::Down, Hud::CentreOf(h.hud->JumpButton()));
        h.harness.StepSeconds(Configuration::Data().JumpTime() + 0.5f);
        h.Feed(2, PointerPhase::Up, Hud::CentreOf(h.hud->JumpButton()));
        h.harness.Step();
        EXPECT_FALSE(Hud::Shown(h.hud->JumpButton())) << "spent wings take the jump away again";
    }
}

// The run bar: hidden while the energy is full, shown and draining at a full run, full and
// recoloured with the speed bonus whatever the energy says.
TEST(HudButtons, TheRunBarShowsTheEnergyAndTheSpeedBonus) {
    Hud h(PlayerType::Nextbot);
    EXPECT_FALSE(h.hud->RunBarShown()) << "full energy, nothing to show";
    const Color normal = h.hud->RunBarColor();
    // The axis keeps its value until it is set again, so this one call holds the run through the
    // steps that follow.
    Input::SetAxis("Vertical", 1.0f);
    h.harness.StepSeconds(2.0f);
    EXPECT_TRUE(h.hud->RunBarShown());
    EXPECT_LT(h.hud->RunEnergyShown(), 1.0f);
    h.player->PickUpLoot(LootType::InfinitySpeed);
    // The run is still held during this second, so a full bar comes from the bonus and not from
    // the energy recovering at rest.
    h.harness.StepSeconds(1.0f);
    EXPECT_TRUE(h.hud->RunBarShown());
    EXPECT_FLOAT_EQ(h.hud->RunEnergyShown(), 1.0f);
    EXPECT_NE(h.hud->RunBarColor(), normal);
    h.player->CancelAllBonuses();
    // There is no step before this check: the colour has to be back as soon as the bonuses are
    // cancelled.
    EXPECT_EQ(h.hud->RunBarColor(), normal);
    // The axis is shared input state and would keep the next test's player running.
    Input::SetAxis("Vertical", 0.0f);
}

// The first extra magazine is free and puts the video badge on AMMO; from then on a magazine
// comes only with a video watched to its end.
TEST(HudButtons, TheFirstMagazineIsFreeTheNextOnesCostAFinishedVideo) {
    Hud h;
    ASSERT_EQ(PlayerPrefs::GetInt(GameWindow::kAddAmmoAdKey, 0), 0);
    EXPECT_FALSE(h.hud->AddAmmoVideoIconShown());
    int rounds = h.Rounds();
    h.Tap(h.hud->AddAmmoButton());
    EXPECT_GT(h.Rounds(), rounds) << "free magazine";
    // No placement was recorded, so the rounds came without a video.
    EXPECT_TRUE(h.provider->shownPlacements.empty());
    EXPECT_TRUE(h.hud->AddAmmoVideoIconShown());
    EXPECT_EQ(PlayerPrefs::GetInt(GameWindow::kAddAmmoAdKey, 0), 1);

    // The free magazine has raised the count, so the baseline is taken again; otherwise the last
    // comparison would pass without any new reward.
    rounds = h.Rounds();
    h.Tap(h.hud->AddAmmoButton());
    ASSERT_EQ(h.provider->shownPlacements, std::vector<std::string>{"AddAmmo"});
    h.provider->Close();
    h.harness.Step();
    EXPECT_EQ(h.Rounds(), rounds) << "a video closed early pays nothing";
    h.Tap(h.hud->AddAmmoButton());
    h.provider->Complete();
    h.harness.Step();
    EXPECT_GT(h.Rounds(), rounds);
}

// Wall vision: a nextbot pays with a finished video, the computer humans then show their
// outlines (through walls, the renderer's outline pass) and WALL goes; cancelling the
// bonuses takes both back.
TEST(HudButtons, WallVisionOutlinesTheHumansOnlyAfterAFinishedVideo) {
    Hud h(PlayerType::Nextbot);
    // With no humans in the level, the later comparison of outlines with the list's size would be
    // 0 against 0 and prove nothing.
    ASSERT_FALSE(h.level->Humans.empty());
    EXPECT_EQ(h.HumansOutlined(), 0);
    h.Tap(h.hud->WallVisionButton());
    ASSERT_EQ(h.provider->shownPlacements, std::vector<std::string>{"WallVision_Nextbot"});
    h.provider->Close();
    h.harness.Step();
    EXPECT_FALSE(h.hud->WallVisionOn);
    EXPECT_EQ(h.HumansOutlined(), 0);
    EXPECT_TRUE(Hud::Shown(h.hud->WallVisionButton())) << "the button stays as it was";

    h.Tap(h.hud->WallVisionButton());
    h.provider->Complete();
    h.harness.Step();
    EXPECT_TRUE(h.hud->WallVisionOn);
    // Every entry of the list has to be outlined: one human without an outline makes the count
    // fall short of the size.
    EXPECT_EQ(h.HumansOutlined(), int(h.level->Humans.size()));
    EXPECT_FALSE(Hud::Shown(h.hud->WallVisionButton()));

    h.player->CancelAllBonuses();
    h.harness.Step();
    EXPECT_FALSE(h.hud->WallVisionOn);
    EXPECT_EQ(h.HumansOutlined(), 0);
    EXPECT_TRUE(Hud::Shown(h.hud->WallVisionButton()));
}

// Armour: 30 s of invulnerability after a finished video, with its bar draining in the
// button's place; bought late in a round it ends with the round.
TEST(HudButtons, ArmourLastsThirtySecondsOrUntilTheRoundEnds) {
    for (const bool roundEnds : {false, true}) {
        SCOPED_TRACE(roundEnds ? "round ends" : "full time");
        Hud h;
        // What ends is the armour, not the player: no nextbot comes for the idle player, who
        // would be caught the moment the armour is over.
        for (const auto& n : h.level->Nextbots) n->GetGameObject()->SetActive(false);
        h.Tap(h.hud->ArmorButton());
        ASSERT_EQ(h.provider->shownPlacements, std::vector<std::string>{"ActivateArmor"});
        h.provider->Close();
        h.harness.Step();
        EXPECT_FALSE(h.player->IsInvulnerable) << "no armour for a video closed early";
        h.Tap(h.hud->ArmorButton());
        h.provider->Complete();
        h.harness.Step();
        EXPECT_TRUE(h.player->IsInvulnerable);
        EXPECT_FALSE(Hud::Shown(h.hud->ArmorButton()));
        EXPECT_TRUE(h.hud->ArmorTimerShown());
        h.harness.StepSeconds(GameWindow::kArmorSeconds / 2);
        EXPECT_NEAR(h.hud->ArmorTimerFill(), 0.5f, 0.05f);
        EXPECT_TRUE(h.player->IsInvulnerable);
        if (roundEnds) {
            h.hud->EndRound(RoundEndReason::Time);
            h.harness.StepFrames(2);
            EXPECT_FALSE(h.player->IsInvulnerable) << "the armour ends with the round";
            EXPECT_FALSE(h.hud->ArmorTimerShown());
            continue;
        }
        h.harness.StepSeconds(GameWindow::kArmorSeconds / 2 - 1.0f);
        EXPECT_TRUE(h.player->IsInvulnerable);
        h.harness.StepSeconds(1.5f);
        EXPECT_FALSE(h.player->IsInvulnerable);
        EXPECT_FALSE(h.hud->ArmorTimerShown());
        EXPECT_TRUE(Hud::Shown(h.hud->ArmorButton())) << "ARMOR is back for another video";
    }
}

// A pad button or a key does what a tap on its HUD button does, and nothing while that
// button is not on screen.
TEST(HudButtons, PadButtonsAndKeysPressTheSameButtons) {
    {
        Hud h;
        const int rounds = h.Rounds();
        // The first magazine needs no video, which is why the provider's list can still be checked
        // for emptiness after the next press.
        h.Pad(GamepadButton::DpadLeft);
        EXPECT_GT(h.Rounds(), rounds) << "D-pad left: AMMO";
        h.Pad(GamepadButton::DpadUp);
        EXPECT_TRUE(h.provider->shownPlacements.empty()) << "no WALL on the human side";
        h.Pad(GamepadButton::DpadDown);
        ASSERT_EQ(h.provider->shownPlacements, std::vector<std::string>{"ActivateArmor"});
        h.provider->Complete();
        h.harness.Step();
        EXPECT_TRUE(h.player->IsInvulnerable);
        // AIM is a toggle, so the checks compare with the state found here: the pad press must
        // flip it and the key press must flip it back.
        const bool aiming = h.player->CharacterCore()->IsAiming();
        h.Pad(GamepadButton::DpadRight);
        h.harness.StepSeconds(0.3f);
        EXPECT_NE(h.player->CharacterCore()->IsAiming(), aiming) << "D-pad right: AIM";
        h.Key(KeyCode::Alpha4);
        h.harness.StepSeconds(0.3f);
        EXPECT_EQ(h.player->CharacterCore()->IsAiming(), aiming) << "4: AIM";
    }
    {
        Hud h(PlayerType::Nextbot);
        const bool third = h.player->ThirdPersonView();
        h.Pad(GamepadButton::Back);
        EXPECT_NE(h.player->ThirdPersonView(), third) << "Back: VIEW";
        h.Key(KeyCode::Alpha2);
        ASSERT_EQ(h.provider->shownPlacements, std::vector<std::string>{"WallVision_Nextbot"});
        h.provider->Complete();
        h.harness.Step();
        EXPECT_TRUE(h.hud->WallVisionOn) << "2: WALL";
    }
}

// FIRE follows the thumb and always flies back to the place it was built at, within 0.15 s of
// the release; a player who dies stops firing although the thumb stays down.
TEST(HudButtons, TheFireButtonReturnsHomeAndDeathStopsTheTrigger) {
    Hud h;
    ui::Button* fire = h.hud->FireButton();
    const Vector2 home = Hud::CentreOf(fire);
    for (int drag = 0; drag < 2; ++drag) {
        h.Feed(3, PointerPhase::Down, home);
        h.harness.Step();
        Vector2 at = home;
        for (int i = 0; i < 6; ++i) {
            at += Vector2(-30, 12);
            h.Feed(3, PointerPhase::Move, at, Vector2(-30, 12));
            h.harness.Step();
        }
        EXPECT_GT(glm::distance(Hud::CentreOf(fire), home), 100.0f) << "the button rides under the thumb";
        h.Feed(3, PointerPhase::Up, at);
        h.harness.StepSeconds(0.17f);
        EXPECT_LT(glm::distance(Hud::CentreOf(fire), home), 1.0f) << "home again, drag " << drag;
    }

    // Past the spawn grace with no nextbot about (the death here is the test's own).
    for (const auto& bot : h.level->Nextbots) bot->GetGameObject()->SetActive(false);
    h.harness.StepSeconds(Configuration::Data().PlayerNonDamageTime() + 0.1f);
    h.player->IsInvulnerable = false;
    h.Feed(4, PointerPhase::Down, home);
    h.harness.StepSeconds(0.3f);
    ASSERT_TRUE(h.hud->FireHeld());
    h.player->GetDamage(1000, nullptr);
    ASSERT_TRUE(h.player->IsDead());
    h.harness.StepFrames(2);
    EXPECT_FALSE(h.hud->FireHeld()) << "the thumb is still down";
    EXPECT_FALSE(h.player->CharacterCore()->Firing());
    h.Feed(4, PointerPhase::Up, home);
    h.harness.StepSeconds(0.2f);
    EXPECT_LT(glm::distance(Hud::CentreOf(fire), home), 1.0f);
}

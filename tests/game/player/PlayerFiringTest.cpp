// Firing in a real match, with keys, the mouse, HUD taps, pickups lying on the floor and
// the respawn window's buttons: weapon actions the match cuts off (a pickup's switch,
// death, the respawns) end with the cut, so the next press of FIRE shoots; an empty gun
// clicks once a press; a mouse button held through death fires no more.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/platform/Input.h"
#include "engine/ui/UI.h"
#include "game/agents/Nextbot.h"
#include "game/data/Configuration.h"
#include "game/match/LootManager.h"
#include "game/match/MatchFixture.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/ServiceLocator.h"
#include "game/player/weapons/Weapon.h"
#include "game/player/weapons/WeaponAttachmentManager.h"
#include "game/services/AdManager.h"
#include "game/services/ScriptedAdProvider.h"
#include "game/ui/Interface.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"

using namespace engine;
using namespace game;

namespace {

struct ArmedMatch : MatchFixture {
    ArmedMatch() {
        Input::Reset();
        AdManager::IsRewardReady = false;
        ads = GameObject::Create("Ads")->AddComponent<AdManager>();
        auto p = std::make_unique<game::testing::ScriptedAdProvider>();
        provider = p.get();
        ads->SetProvider(std::move(p));
        level = Start(MapType::Backrooms, PlayerType::Human);
        // The nextbots stay where they are: only this test touches the player.
        for (const auto& n : level->Nextbots)
            if (Nextbot* bot = n.Get()) bot->StopAllRoutines();
        ui = Interface::Instance();
        hud = ui->Windows().Game.Get();
        respawn = ui->Windows().Respawn.Get();
        hud->ShowPlayerHUD(true);
        hud->StartGame();
        // Past the countdown and the protection; the start weapon is in the hands.
        harness.StepSeconds(5.1f + Configuration::Data().PlayerNonDamageTime() + 0.2f);
        player = Player::Instance();
    }
    ~ArmedMatch() { Input::Reset(); }
    Character* C() const { return player->CharacterCore(); }
    void Key(KeyCode k) {
        Input::FeedKey(k, true);
        harness.Step();
        Input::FeedKey(k, false);
        harness.Step();
    }
    /// A pickup of `kind` laid at the player's feet (taken on touch).
    void PickUp(LootType kind) {
        LootManager::Instance()->SpawnLoot(kind, player->GetTransform()->Position());
        harness.StepFrames(3);
    }
    /// Dies to a nextbot's touch; the respawn window opens two seconds later.
    void Die() {
        player->IsInvulnerable = false;
        player->GetDamage(100000, level->Nextbots[0].Get());
        harness.StepSeconds(2.5f);
    }
    /// Shots the player's guns made while FIRE was held for `seconds`.
    int HoldFire(float seconds) {
        const int before = C()->shotsInMatch;
        ui::Button* fire = hud->FireButton();
        if (!fire || !fire->GetGameObject()->ActiveInHierarchy()) return 0;
        PointerEvent e;
        e.id = 4;
        e.position = fire->GetComponent<ui::RectTransform>()->ScreenRect().Center();
        e.phase = PointerPhase::Down;
        Input::FeedPointer(e);
        harness.StepSeconds(seconds);
        e.phase = PointerPhase::Up;
        Input::FeedPointer(e);
        harness.Step();
        return C()->shotsInMatch - before;
    }

    AdManager* ads = nullptr;
    game::testing::ScriptedAdProvider* provider = nullptr;
    Level* level = nullptr;
    Interface* ui = nullptr;
    GameWindow* hud = nullptr;
    RespawnWindow* respawn = nullptr;
    Player* player = nullptr;
};

bool Busy(const Character& c) {
    return c.IsReloading() || c.IsInspecting() || c.IsMeleeing() || c.IsThrowingGrenade() || c.holstering ||
           c.IsHolstered() || c.IsBolting();
}

}  // namespace

// Every action (keys R, I, V, G, H) cut off by every interruption the match makes.
TEST(PlayerFiring, ActionsTheMatchCutsOffEndWithTheCut) {
    struct Action {
        const char* name;
        KeyCode key;
    };
    struct Interruption {
        const char* name;
        std::function<void(ArmedMatch&)> cut;
    };
    const Action actions[] = {{"reload", KeyCode::R}, {"inspect", KeyCode::I}, {"melee", KeyCode::V},
                              {"grenade", KeyCode::G}, {"holster", KeyCode::H}};
    const Interruption interruptions[] = {
        {"another gun picked up", [](ArmedMatch& m) { m.PickUp(LootType::Weapon_4); }},
        {"death, then RESPAWN and a gun picked up",
         [](ArmedMatch& m) {
             m.Die();
             m.Tap(m.respawn->RespawnButton());
             m.PickUp(LootType::Weapon_3);
         }},
        {"death, then the random gun's video",
         [](ArmedMatch& m) {
             m.Die();
             m.Tap(m.respawn->RespawnWithWeaponButton());
             m.provider->Complete();
             m.harness.Step();
         }},
        {"the round ends, the next round and a gun picked up",
         [](ArmedMatch& m) {
             m.hud->EndRound(RoundEndReason::Time);
             m.harness.Step();
             m.Tap(m.respawn->RespawnButton());
             m.harness.StepSeconds(5.2f);  // the countdown
             m.PickUp(LootType::Weapon_3);
         }},
    };
    for (const Action& a : actions)
        for (const Interruption& cut : interruptions) {
            SCOPED_TRACE(std::string(a.name) + ", " + cut.name);
            ArmedMatch m;
            ASSERT_NE(m.player, nullptr);
            ASSERT_GT(m.player->WeaponId(), 0);
            if (a.key == KeyCode::R) m.C()->GetEquippedWeapon()->ammunitionCurrent = 1;
            m.Key(a.key);
            ASSERT_TRUE(Busy(*m.C())) << "the action started";
            cut.cut(m);
            ASSERT_FALSE(m.player->IsDead());
            ASSERT_GT(m.player->WeaponId(), 0) << "a gun in the hands again";
            m.harness.StepSeconds(1.0f);  // the new gun comes up
            EXPECT_FALSE(Busy(*m.C()));
            EXPECT_GT(m.HoldFire(0.6f), 0) << "FIRE shoots after the cut";
        }
}

// FIRE held on an empty gun with no magazine to spare: one click for the press, not one
// a frame.
TEST(PlayerFiring, AnEmptyGunClicksOncePerPress) {
    ArmedMatch m;
    ASSERT_NE(m.player, nullptr);
    Weapon* w = m.C()->GetEquippedWeapon();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->audioClipFireEmpty);
    WeaponAttachmentManager* am = w->attachmentManager.Get();
    am->magazineIndex = int(am->magazineArray.size()) - 1;
    w->ammunitionCurrent = 0;
    ASSERT_FALSE(am->CanChangeMagazine());
    int clicks = 0;
    const std::string click = w->audioClipFireEmpty->Name();
    ServiceLocator::Current().AudioManager().played = [&](const std::string& clip, const AudioSettings&, float) {
        clicks += clip == click;
    };
    m.HoldFire(1.0f);
    EXPECT_EQ(clicks, 1) << "a second's hold";
    m.harness.StepSeconds(0.3f);
    m.HoldFire(0.5f);
    EXPECT_EQ(clicks, 2) << "the next press clicks again";
    ServiceLocator::Current().AudioManager().played = nullptr;
}

// The left mouse button held while the player dies: the trigger lets go with the death,
// as the HUD's FIRE does, and holding on through the respawn shoots nothing until a new press.
TEST(PlayerFiring, AMouseButtonHeldThroughDeathFiresNoMore) {
    ArmedMatch m;
    ASSERT_NE(m.player, nullptr);
    m.PickUp(LootType::Weapon_1);  // a pistol: a held trigger repeats its shots
    m.harness.StepSeconds(1.0f);
    ASSERT_FALSE(m.C()->GetEquippedWeapon()->IsAutomatic());
    Input::FeedKey(KeyCode::Mouse0, true);
    m.harness.StepSeconds(0.3f);
    const int whileAlive = m.C()->shotsInMatch;
    EXPECT_GT(whileAlive, 0);
    m.player->IsInvulnerable = false;
    m.player->GetDamage(100000, m.level->Nextbots[0].Get());
    m.harness.StepSeconds(1.5f);
    EXPECT_FALSE(m.C()->Firing());
    EXPECT_EQ(m.C()->shotsInMatch, whileAlive) << "no shots from the dead";
    m.harness.StepSeconds(1.0f);
    m.Tap(m.respawn->RespawnButton());
    m.PickUp(LootType::Weapon_1);
    m.harness.StepSeconds(1.0f);
    EXPECT_EQ(m.C()->shotsInMatch, whileAlive) << "the held button needs a new press";
    Input::BeginFrame();
    Input::FeedKey(KeyCode::Mouse0, false);
    m.harness.Step();
    Input::FeedKey(KeyCode::Mouse0, true);
    m.harness.StepSeconds(0.3f);
    EXPECT_GT(m.C()->shotsInMatch, whileAlive) << "a new press fires";
    Input::FeedKey(KeyCode::Mouse0, false);
}

// Weapon actions the match cuts off (a pickup's switch, death, the respawns) end with
// the cut: the next press of FIRE shoots. Played on a real match with keys, HUD taps,
// pickups lying on the floor and the respawn window's buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/Input.h"
#include "engine/ui/UI.h"
#include "game/agents/Nextbot.h"
#include "game/data/Configuration.h"
#include "game/match/LootManager.h"
#include "game/match/MatchFixture.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/weapons/Weapon.h"
#include "game/services/AdManager.h"
#include "game/services/ScriptedAdProvider.h"
#include "game/shell/Interface.h"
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
        ui = Interface::Instance();
        hud = ui->Windows().Game.Get();
        respawn = ui->Windows().Respawn.Get();
        hud->ShowPlayerHUD(true);
        hud->StartGame();
        // Past the countdown and the protection; the start weapon is in the hands.
        harness.StepSeconds(5.1f + Configuration::Data().PlayerNonDamageTime() + 0.2f);
        player = Player::Instance();
        // The nextbots stay where they are: only this test touches the player.
        for (const auto& n : level->Nextbots)
            if (Nextbot* bot = n.Get()) bot->StopAllRoutines();
    }
    ~ArmedMatch() { Input::Reset(); }
    Character* C() const { return player->CharacterCore(); }
    void Key(KeyCode k) {
        Input::FeedKey(k, true);
        harness.Step();
        Input::FeedKey(k, false);
        harness.Step();
    }
    void Tap(ui::Button* b) {
        ASSERT_TRUE(b && b->GetGameObject()->ActiveInHierarchy());
        PointerEvent e;
        e.id = 7;
        e.position = b->GetComponent<ui::RectTransform>()->ScreenRect().Center();
        e.phase = PointerPhase::Down;
        Input::FeedPointer(e);
        harness.Step();
        e.phase = PointerPhase::Up;
        Input::FeedPointer(e);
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
TEST(InterruptedActions, EndWithTheCutAndFireShootsAgain) {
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

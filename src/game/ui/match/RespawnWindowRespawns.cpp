// The respawn window's ways back into the match: the plain respawn (after a death,
// or the next round at a round end), the two video respawns (with a random gun,
// with a random face), the forced new rounds the other windows and the HUD ask
// for, and the sandbox clear that comes before a respawn on a sandbox map.
#include "engine/core/Core.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/data/Analytics.h"
#include "game/match/Level.h"
#include "game/match/LootManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/services/AdManager.h"
#include "game/ui/Interface.h"
#include "game/match/LevelHost.h"
#include "game/ui/MatchStart.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/ScoreboardWindow.h"
#include "game/ui/menu/LeaderboardWindow.h"

namespace game {

using namespace engine;

namespace {

const WindowsPreset* UiWindows() {
    const Interface* ui = Interface::Instance();
    return ui ? &ui->Windows() : nullptr;
}

GameWindow* Hud() {
    const WindowsPreset* windows = UiWindows();
    return windows ? windows->Game.Get() : nullptr;
}

}  // namespace

void RespawnWindow::Respawn() {
    if (SandboxMapSelected()) ClearSandbox();
    Ref<RespawnWindow> self(this);
    auto respawn = [self] {
        if (RespawnWindow* w = self.Get()) w->RespawnNow(true);
    };
    // A loaded full-screen ad would be shown first; none ever is, so this runs at once.
    AdManager* ads = AdManager::Instance();
    if (ads && ads->IsPageAdReady()) ads->ShowInterstitial(respawn);
    else respawn();
}

void RespawnWindow::RespawnWithWeapon() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !Opened()) return;
    Ref<RespawnWindow> self(this);
    ads->ShowRewardedVideo("RespawnPlayerWithWeapon", [self] {
        RespawnWindow* w = self.Get();
        if (!w || !w->Opened()) return;
        Player* before = Player::Instance();
        if (before && before->PlayerType() == PlayerType::SuperTitan)
            if (GameWindow* hud = Hud()) hud->ActivateTimerPanel(true);
        w->RespawnNow(false);
        // The side may have changed with the new round: the player of now gets the gun.
        if (Player* p = Player::Instance(); p && p->PlayerType() != PlayerType::SuperTitan)
            p->PickUpLoot(LootType(Random::Range(int(LootType::Weapon_1), int(LootType::Weapon_18) + 1)));
    });
}

void RespawnWindow::RespawnWithSkin() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !Opened()) return;
    Ref<RespawnWindow> self(this);
    ads->ShowRewardedVideo("RespawnPlayerWithSkin", [self] {
        RespawnWindow* w = self.Get();
        if (!w || !w->Opened()) return;
        w->RespawnNow(true);
        if (Player* p = Player::Instance()) p->ForceSetSkin(Random::Range(0, 30));
    });
}

void RespawnWindow::RespawnNow(bool reloadMission) {
    Level* level = LevelNow();
    Interface* ui = Interface::Instance();
    const WindowsPreset* windows = UiWindows();
    GameWindow* hud = windows ? windows->Game.Get() : nullptr;
    LeaderboardWindow* leaderboard = windows ? windows->Leaderboard.Get() : nullptr;
    if (level) level->ShowSpectatingCamera(false);
    const bool mission = IsMissionMap(CurrentSelection().map);
    if (mission && reloadMission) {
        // Restart: this attempt is lost; the mission loads again from its first wave.
        if (level) level->Waves().MissionFailed();
        // The HUD outlives the map: its clocks and the wave bar start again with the new level.
        if (hud) hud->HideAllTimers();
        _isEndOfRound = false;
        Hide();
        StartMatch(false);
        return;
    }
    if (mission && level && !_isEndOfRound) level->Waves().MissionContinued();
    if (_isEndOfRound) {
        if (ScoreboardWindow* board = windows ? windows->Scoreboard.Get() : nullptr) board->ResetScore();
        Player* player = Player::Instance();
        if (player) {
            player->Respawn();
            player->CancelAllBonuses();
        }
        if (leaderboard) leaderboard->Show();
        if (level && player && _selectedType != player->PlayerType()) {
            // The match's figures follow the player onto the new side (the old body goes at the
            // end of the frame).
            level->SpawnPlayer(_selectedType, _selectedType == PlayerType::Human ? level->PlayerSpawnPoint()
                                                                                  : level->NextbotSpawnPoint());
            if (Player* now = Player::Instance(); now && now != player) now->TakeOverMatchFigures(*player);
            if (hud) hud->WallVisionOn = false;
            if (leaderboard) leaderboard->LoadPlayers(true);
        }
        if (level)
            for (const Ref<Human>& h : level->Humans)
                if (h) h->TryToShowOutline(_selectedType);
        if (ui) ui->SetGameStatus(StatusOfGame::Game);
        if (PlayerJoystick* stick = PlayerJoystick::Instance()) stick->SetInteractive(true);
        if (hud) {
            hud->ShowPlayerHUD(true);
            hud->StartGame();
        }
        // Fresh pickups for the new round (and for the side now played).
        if (LootManager* loot = LootManager::Instance()) loot->ForceClear();
        if (level && level->CurrentGameType() == GameType::Deathmatch) {
            // Everyone stands again for the new round, scattered over their own zone.
            for (const Ref<Human>& h : level->Humans) {
                if (!h) continue;
                if (h->IsDead()) level->RespawnHuman(*h);
                else h->ForceMoveToPoint(level->GetRandomPointInHumansZone());
            }
            for (const Ref<Nextbot>& n : level->Nextbots) {
                if (!n) continue;
                if (n->IsDead()) level->RespawnNextbot(n.Get());
                else n->ForceMoveToPoint(level->GetRandomPointInNextbotsZone());
            }
        }
    } else if (Player* player = Player::Instance(); player && player->IsDead()) {
        player->Respawn();
        // A super titan's clock went away with the window; the round it belongs to goes on.
        if (hud && player->PlayerType() == PlayerType::SuperTitan && ui && ui->GameStatus() == StatusOfGame::Game &&
            !IsMissionMap(CurrentSelection().map))
            hud->ActivateTimerPanel(true);
    }
    Analytics::OnLevelRestart.Raise(int(CurrentSelection().map));
    _isEndOfRound = false;
    Hide();
}

void RespawnWindow::ClearSandbox() {
    if (GameWindow* hud = Hud()) hud->ClearSandboxNow();
    else if (Level* level = LevelNow()) level->ClearSandboxMap();
}

void RespawnWindow::ForceRestartRound() {
    _isEndOfRound = true;
    if (Player* p = Player::Instance()) _selectedType = p->PlayerType();
    if (GameWindow* hud = Hud()) hud->HideAllTimers();
    Respawn();
}

void RespawnWindow::PlayAsNextbotRespawn() {
    _isEndOfRound = true;
    _selectedType = PlayerType::Nextbot;
    if (GameWindow* hud = Hud()) hud->HideAllTimers();
    Respawn();
}

void RespawnWindow::DeathmatchRespawn() {
    _isEndOfRound = false;
    Respawn();
}

}  // namespace game

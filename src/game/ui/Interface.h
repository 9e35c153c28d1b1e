#pragma once
/// The user interface's registry: the fifteen windows of the game and what the
/// game is doing (menu, match, round end). A scene singleton that lives from
/// launch to exit. It is the play's PlayerUi: the player and the match reach the
/// windows through that seam, never through this header.
#include "engine/core/Core.h"
#include "game/data/Enums.h"
#include "game/player/PlayerUi.h"

namespace game {

class CompleteWindow;
class FailWindow;
class MenuWindow;
class LoadingWindow;
class LeaderboardWindow;
class GameWindow;
class RespawnWindow;
class ScoreboardWindow;
class SettingsWindow;
class StoreWindow;
class RouletteWindow;
class QuestsWindow;
class SpectatingWindow;
class RateUsWindow;
class SandboxWindow;
class PauseWindow;

/// References to the window objects of the scene, in their fixed order.
struct WindowsPreset {
    engine::Ref<CompleteWindow> Complete;
    engine::Ref<FailWindow> Fail;
    engine::Ref<MenuWindow> Menu;
    engine::Ref<LoadingWindow> Loading;
    engine::Ref<LeaderboardWindow> Leaderboard;
    engine::Ref<GameWindow> Game;
    engine::Ref<RespawnWindow> Respawn;
    engine::Ref<ScoreboardWindow> Scoreboard;
    engine::Ref<SettingsWindow> Settings;
    engine::Ref<StoreWindow> Store;
    engine::Ref<RouletteWindow> Roulette;
    engine::Ref<QuestsWindow> Quests;
    engine::Ref<SpectatingWindow> Spectating;
    engine::Ref<RateUsWindow> RateUs;
    engine::Ref<SandboxWindow> Sandbox;
    /// The in-match pause overlay (over the HUD, under the loading screen).
    engine::Ref<PauseWindow> Pause;
};

class Interface : public PlayerUi {
public:
    using StatusOfGame = game::StatusOfGame;

    /// The scene's interface (PlayerUi's singleton), or nullptr.
    static Interface* Instance() { return dynamic_cast<Interface*>(PlayerUi::Instance()); }

    /// The windows; set once when the interface is built.
    const WindowsPreset& Windows() const { return _windows; }
    void SetWindows(const WindowsPreset& windows) { _windows = windows; }

    /// Menu from launch until the first match starts; Game while playing;
    /// RoundEnd after a round or mission ends (returning to the menu keeps it).
    StatusOfGame GameStatus() const override { return _gameStatus; }
    void SetGameStatus(StatusOfGame status) { _gameStatus = status; }

    void Awake() override;
    void Start() override;

    // ---- PlayerUi ---------------------------------------------------------------------------
    MatchSelection Selection() const override;
    bool HasMenu() const override;
    PlayerHud* Hud() const override;
    bool HudOpen() const override;
    bool LoadingOpen() const override;
    void ShowDeathScreen(bool spectate) override;
    void ResetOffersReward() override;

private:
    WindowsPreset _windows;
    StatusOfGame _gameStatus = StatusOfGame::Menu;
};

}  // namespace game

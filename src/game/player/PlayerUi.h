#pragma once
/// The seam between the play (the local player, and the match above it) and the
/// windows above both: interfaces that player/ owns and the user interface
/// implements, so that nothing below the windows includes one.
/// - PlayerHud: what the play tells or asks the match HUD (the HUD window implements it).
/// - PlayerUi: the interface registry's face to the play (the windows' Interface
///   implements it): the menu's selection, the game status, the HUD, and the
///   screens that follow a death. A scene singleton.
/// Every free helper below tolerates a scene without an interface (tests, tools):
/// the selection then holds the menu's defaults and the HUD is nullptr.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

/// The weapon a human starts with when no weapon is chosen.
inline constexpr LootType kStandardStartWeapon = LootType::Weapon_16;

/// The menu's choice for the match.
struct MatchSelection {
    MapType map = MapType::Labyrinth;
    PlayerType side = PlayerType::Human;
    /// None: no weapon chosen (a human then starts with kStandardStartWeapon).
    LootType weapon = LootType::None;
    LootType offerWeapon = LootType::None;
    int offerSkin = -1;
};

/// What the play tells or asks the match HUD.
class PlayerHud {
public:
    virtual ~PlayerHud() = default;
    /// The start-of-round countdown runs (no touch damage, no protection countdown).
    virtual bool StartTimerActive() const = 0;
    /// Shows or hides the player's controls (hidden while dead).
    virtual void ShowPlayerHUD(bool show) = 0;
    /// Run-energy bar, 0..1 (nextbots), and what it shows now.
    virtual void UpdateRunEnergy(float value) = 0;
    virtual float RunEnergyShown() const = 0;
    /// Recolours the run bar for the speed bonus.
    virtual void UpdateRunBarColor() = 0;
    /// Wings-time bar, 0..1.
    virtual void RedrawJumpTime(float value) = 0;
    virtual void ShowAddAmmoButton(bool show) = 0;
    /// Re-reads the equipped weapon (buttons shown for it).
    virtual void UpdateWeapon() = 0;
    virtual void DrawDeathmathScore() = 0;
    virtual void CancelWallVision() = 0;
    /// Wall vision was bought for this match (computer humans show outlines to other sides).
    virtual bool WallVisionActive() const { return false; }
    /// The player leaves the car.
    virtual void ClickGetOutCar() = 0;
    /// The wave bar of a mission map.
    virtual void InitializeWavesFilLBar(int count, const std::vector<std::string>& icons,
                                        const std::vector<float>& sizes) = 0;
    /// The mission wave clock stops while the titan is dead.
    virtual void SetMissionTimerPaused(bool paused) = 0;
};

/// The interface registry as the play sees it.
class PlayerUi : public engine::Singleton<PlayerUi> {
public:
    /// The menu's current selection (defaults when there is no menu).
    virtual MatchSelection Selection() const = 0;
    /// A menu exists (a map built without one is scenery: nobody plays on it).
    virtual bool HasMenu() const = 0;
    /// The match HUD, or nullptr.
    virtual PlayerHud* Hud() const = 0;
    virtual bool HudOpen() const = 0;
    virtual bool LoadingOpen() const = 0;
    /// Menu, Game or RoundEnd.
    virtual StatusOfGame GameStatus() const = 0;
    /// After the local player's death: the spectating view (spectate) or the respawn offer.
    virtual void ShowDeathScreen(bool spectate) = 0;
    /// The menu forgets the ad offers this match used.
    virtual void ResetOffersReward() = 0;
};

/// The menu's current selection (defaults when there is no menu).
MatchSelection CurrentSelection();
/// The in-match HUD, or nullptr.
PlayerHud* HudWindow();
/// True while the loading window is open.
bool LoadingWindowOpen();
/// True while the HUD window is open.
bool HudWindowOpen();
/// The game status, Menu when there is no interface.
StatusOfGame CurrentGameStatus();
/// The menu's selected map is a sandbox map (Sandbox, SandboxLonegrass).
bool SandboxMapSelected();

}  // namespace game

#pragma once
/// The in-match HUD: the movement joystick's zone (left), the look area
/// (right), the buttons the player uses (jump, fire, aim, camera, add ammo),
/// the run-energy and wings bars, and the full-screen tint. Registered in
/// Interface::Windows(). The round clock, the scoreboard button and the action
/// buttons' own behaviour come with the HUD work; what is here is what the
/// player and the touch controls need now.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/match/MissionHud.h"
#include "game/match/RoundRecord.h"
#include "game/player/PlayerUi.h"
#include "game/ui/WindowCore.h"
#include "game/ui/match/HudShortcuts.h"

namespace game {

class HudWeaponPanel;
class InteractButtons;
class Player;
class RoundClock;
class WavesFillBar;

/// The play reaches it as its PlayerHud. The round's rules (countdown, round clock, wave
/// clock, the round's end) are the RoundClock's on the same object; the HUD shows them.
class GameWindow : public WindowCore, public PlayerHud, public MissionHud {
public:
    /// Builds the HUD under `canvasRoot` (the HUD canvas's root rectangle), hidden, and
    /// returns it. The touch controls and the screen tint are singletons on it.
    static GameWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// The start-of-round countdown runs (its panel shows): nextbots stand still and the
    /// human player takes no touch damage.
    bool StartTimerActive() const override;
    /// Shows or hides the countdown panel without running the countdown (tools, tests).
    void SetStartTimerActive(bool active);
    /// Shows or hides the player's controls (hidden while dead) and re-lays them out for
    /// the player's side.
    void ShowPlayerHUD(bool show) override;
    /// The steered rocket's view: every control is hidden but the look area, which
    /// steers the rocket (off: the controls come back as they were).
    void ShowSteeringView(bool on);
    /// Resets the HUD for a new round (the local player is vulnerable again) and, unless a
    /// round clock already shows, starts the round clock's countdown: 5, 4, 3, 2, 1 a second
    /// each, then its OnRoundStart and (not on mission maps) the round clock. Sandbox maps
    /// have neither.
    void StartGame();
    /// Starts the round clock at once.
    void StartRoundTimer();
    /// Stops the countdown, the round clock, the wave clock and every other routine of the
    /// window, and hides their panels and the wave texts.
    void HideAllTimers();
    /// The round's rules this HUD shows.
    RoundClock* Clock() const { return _clock.Get(); }
    /// Writes the living humans and nextbots into the deathmatch panel.
    void DrawDeathmathScore() override;
    /// Writes `value` seconds on the clock as "mm:ss".
    void DisplayRoundTime(int value);
    /// Replaces the running wave clock with one of `seconds` for wave `waveIndex` (its text
    /// and the clock shown); `onTimeEnd` (may be empty) runs when it reaches 0.
    void StartMissionWaveTimer(int seconds, int waveIndex, std::function<void()> onTimeEnd) override;
    void StopMissionWaveTimer() override;
    /// Freezes (true) or unfreezes the wave clock; frozen, it keeps its shown value.
    void PauseMissionTimer(bool pause);
    /// "Wave {index + 1}", with the clock panel unless `hideTimerPanel`.
    void ShowWaveText(int waveIndex, bool hideTimerPanel) override;
    /// Takes the wave's name down until the next wave shows it.
    void HideWaveText();
    void ActivateTimerPanel(bool value);
    /// The wave bar: progress of a wave (0..1), the current wave, a wave passed (`turnOff`:
    /// the bar and the enemies text go).
    void SetWaveProgress(int currentWaveIndex, float normalizedProgress) override;
    void SetCurrentWave(int currentWaveIndex) override;
    void WavePassed(int currentWaveIndex, bool turnOff) override;
    /// The enemies text: "killed" when `maxEnemies` is -1, else "killed/max".
    void SetWaveEnemiesCount(int killedEnemiesCount, int maxEnemies) override;
    engine::EventToken SubscribeRoundStart(std::function<void()> handler) override;
    void UnsubscribeRoundStart(engine::EventToken token) override;
    /// Opens the mission-complete window.
    void OpenMissionComplete() override;
    /// The wave bar (mission maps).
    WavesFillBar* WaveBar() const { return _wavesFillBar.Get(); }
    /// Wall vision bought for this match.
    bool WallVisionOn = false;

    /// The next sandbox clear is free; the loading screen sets it.
    bool FirstMapClear = false;
    bool PlayerHUDShown() const { return _playerHudShown; }
    /// Run-energy bar, 0..1 (nextbots).
    void UpdateRunEnergy(float value) override;
    float RunEnergyShown() const override { return _runEnergy; }
    /// Recolours the run bar for the speed bonus.
    void UpdateRunBarColor() override;
    /// Wings-time bar, 0..1.
    void RedrawJumpTime(float value) override;
    float JumpTimeShown() const { return _jumpTime; }
    void ShowAddAmmoButton(bool show) override;
    bool AddAmmoButtonShown() const { return _addAmmoShown; }
    /// Pulses the add-ammo button (the equipped weapon ran dry with no spare magazine).
    void ShowAddAmmoButtonHighLight(bool active);
    bool AddAmmoHighlightShown() const { return _addAmmoHighlight; }
    /// The hip-fire crosshair is shown (an armed human not aiming).
    bool CrosshairShown() const;
    /// The AMMO button: an extra magazine for a human. The first one of the
    /// player ever takes is free (remembered under "FreeAmmoUsed"); later ones are
    /// paid by the rewarded video "AddAmmo", and the button then wears a video icon.
    void AddAmmoAd();
    /// Preference key that records that the free magazine was used.
    static constexpr const char* kAddAmmoAdKey = "FreeAmmoUsed";
    /// AMMO wears the video badge (the free magazine is spent).
    bool AddAmmoVideoIconShown() const;
    /// Re-reads the equipped weapon (buttons shown for it).
    void UpdateWeapon() override;
    // ---- Action buttons (GameWindowButtons.cpp) ------------------------------------------
    /// WALL (not on the human side): the rewarded video "WallVision_Nextbot" buys wall
    /// vision for the match: the computer humans' outlines show through walls and the
    /// button goes until the bonuses are cancelled.
    void ActiveWallVision();
    /// Wall vision off (outlines hidden) and WALL back.
    void CancelWallVision() override;
    bool WallVisionActive() const override { return WallVisionOn; }
    /// ARMOR: the rewarded video "ActivateArmor" buys
    /// kArmorSeconds of invulnerability, shown as a draining bar in the button's place. It
    /// ends early at the round's end or when the respawn window or the menu opens.
    void ActiveArmor();
    static constexpr float kArmorSeconds = 30.0f;
    /// The armour's bar shows, and how full it is (1 just bought, 0 spent).
    bool ArmorTimerShown() const;
    float ArmorTimerFill() const;
    engine::ui::Button* WallVisionButton() const { return _wallVisionButton.Get(); }
    engine::ui::Button* ArmorButton() const { return _armorButton.Get(); }
    /// The run bar shows, and its colour (the speed bonus recolours it).
    bool RunBarShown() const;
    engine::Color RunBarColor() const;
    /// Gamepad buttons and keys of the HUD's buttons (the README lists them).
    const HudShortcuts& Shortcuts() const { return _shortcuts; }

    /// The get-out button: the player leaves the car.
    void ClickGetOutCar() override;
    /// The wave bar of a mission map.
    void InitializeWavesFilLBar(int count, const std::vector<std::string>& icons,
                                const std::vector<float>& sizes) override;
    int WaveBarCount() const { return _waveCount; }
    /// The mission wave clock stops while the titan is dead.
    bool MissionTimerPaused() const;
    void SetMissionTimerPaused(bool paused) override { PauseMissionTimer(paused); }
    /// What the round flow shows (tests, tools): the clock, the countdown digit, the head
    /// count, the wave texts; a hidden element reads as empty.
    std::string RoundTimerShown() const;
    std::string StartTimerShown() const;
    std::string DeathmatchHumansShown() const;
    std::string DeathmatchNextbotsShown() const;
    std::string WaveTextShown() const;
    std::string WaveEnemiesShown() const;
    float WaveProgressShown() const { return _waveProgress; }
    std::string HealthShown() const;

    /// Elements (for tests and the autoplay bot).
    engine::ui::RectTransform* JoystickZone() const { return _joystickZone.Get(); }
    engine::ui::RectTransform* LookArea() const { return _lookArea.Get(); }
    engine::ui::Button* JumpButton() const { return _jumpButton.Get(); }
    engine::ui::Button* FireButton() const { return _fireButton.Get(); }
    engine::ui::Button* AimButton() const { return _aimButton.Get(); }
    engine::ui::Button* AddAmmoButton() const { return _addAmmoButton.Get(); }
    /// The weapon picture and the ammunition counters.
    HudWeaponPanel* WeaponView() const { return _weaponView.Get(); }
    engine::ui::Button* CameraButton() const { return _cameraButton.Get(); }
    /// Sandbox maps: opens (or closes) the spawner.
    engine::ui::Button* SandboxButton() const { return _sandboxButton.Get(); }
    void OpenSandbox();
    /// CLEAR (sandbox maps, shown while something spawned stands on the map): takes the
    /// spawned nextbots, cars and allies away (building pieces stay). The first clear of a
    /// map is free; later ones are paid by the rewarded video "Sandbox_ClearMap", and the
    /// button then wears a video badge. An empty map shows its title instead.
    void ClearSandboxMap();
    /// Clears at once, whatever the price: out of the car first, then the spawned things go,
    /// and the free first clear is spent.
    void ClearSandboxNow();
    engine::ui::Button* ClearSandboxButton() const { return _clearSandboxButton.Get(); }
    bool SandboxTitleShown() const;
    bool ClearAdBadgeShown() const;
    /// The pause button (top left, away from both thumbs): the pause overlay.
    engine::ui::Button* PauseButton() const { return _pauseButton.Get(); }
    /// The short side a finger needs: 48 dp.
    static constexpr float kTouchTargetDp = 48.0f;
    /// The car, door and construct-tool buttons.
    InteractButtons* Interact() const { return _interact.Get(); }
    /// The fire routine runs (a finger holds the fire button).
    bool FireHeld() const { return _fireHeld; }

    void Update() override;
    void OnDisable() override;
    /// A window that loses the focus pauses the match.
    void OnApplicationFocus(bool focused) override;

    /// The round is over: the round clock ends it (it does so itself when the time is up
    /// or a deathmatch side is wiped out); the HUD stops play and opens the round-end window.
    void EndRound(RoundEndReason reason);

    /// Hides the play-as-nextbot offer, whatever `active` says: the game never shows it
    /// by itself (the round-end window, every countdown and, for a human, the round clock
    /// past 60 s hide it).
    void ShowPlayAsNextbot(bool active);
    /// The offer's button: the rewarded video "PlayAsNextbot"; once watched, a new round
    /// at once on the nextbot side, and the button goes.
    void PlayAsNextbot();
    engine::ui::Button* PlayAsNextbotButton() const { return _playAsNextbotButton.Get(); }

private:
    /// A round HUD button anchored to the lower right that acts on press and release.
    static engine::ui::Button* ActionButton(engine::ui::RectTransform* parent, const std::string& label,
                                            engine::Color color, engine::Vector2 position, engine::Vector2 size);
    /// Builds WALL, ARMOR and the armour's bar under `buttons`.
    void BuildActionButtons(engine::ui::RectTransform* buttons);
    /// Builds the pause button and the sandbox clear controls under `controls`.
    void BuildPauseAndSandboxButtons(engine::ui::RectTransform* controls);
    /// Shows the spawner's glow, the empty-map title, CLEAR and its badge for the map's state.
    void RedrawSandboxButtons(bool sandbox);
    /// Keeps the HUD inside the screen's safe area and the pause button finger-sized.
    void FitToScreen();
    /// Binds the pad and keys to the built buttons.
    void BindShortcuts();
    /// Shows the buttons that fit the player's side and state.
    void RedrawActionButtons();
    /// JUMP shows for a human or a titan, and for a nextbot only with wings time.
    void RedrawJumpButton();
    /// The armour's routine (run by the interface, so it outlives a hidden HUD).
    static engine::Routine ArmorRoutine(engine::Ref<GameWindow> self);
    /// Ends a running armour at once and puts ARMOR back.
    void ResetArmor();
    void SetWallVision(bool on);

    HudShortcuts _shortcuts;
    engine::Ref<engine::ui::Button> _wallVisionButton, _armorButton;
    engine::Ref<engine::ui::RectTransform> _armorTimerPanel;
    engine::Ref<engine::ui::Image> _armorTimerValue, _runBarIcon;
    engine::Ref<engine::Component> _armorOwner;
    engine::RoutineHandle _armorWorker;
    bool _armorOn = false;

    /// Shows the round clock's steps.
    void BindClock(RoundClock* clock);
    void OnCountdownBegin();
    void OnRoundClockStart(bool deathmatch);
    void OnRoundClockTick(int remaining, int elapsed);
    void OnRoundEnding();
    void OnRoundEnded();
    /// Builds the clock, countdown, head count, wave and health elements.
    void BuildRoundElements(engine::ui::RectTransform* root);
    /// Builds the play-as-nextbot offer (hidden).
    void BuildPlayAsNextbot(engine::ui::RectTransform* root);
    /// The health readout follows the local player.
    void RedrawHealth();

    engine::Ref<RoundClock> _clock;
    float _waveProgress = 0.0f;
    engine::Ref<engine::ui::RectTransform> _roundTimerPanel;
    engine::Ref<engine::ui::Text> _roundTimer;
    engine::Ref<engine::ui::RectTransform> _deathmathPanel;
    engine::Ref<engine::ui::Text> _deathmathHumansLabel, _deathmathNextbotsLabel;
    engine::Ref<engine::ui::RectTransform> _startTimerPanel;
    engine::Ref<engine::ui::Text> _startTimerLabel;
    engine::Ref<engine::ui::Text> _waveText, _waveEnemiesCountTetx;
    engine::Ref<engine::ui::Text> _healthLabel;
    engine::Ref<engine::ui::RectTransform> _healthPanel;
    engine::Ref<engine::ui::Button> _playAsNextbotButton;
    engine::Ref<WavesFillBar> _wavesFillBar;
    /// The fire button's touch: Start, then Doing every frame while the finger stays on
    /// (it looks too, and the button follows it), then Ended and the button flies home.
    engine::Routine PlayerAttack();
    void OnFireDown(engine::ui::PointerEventData& p);
    /// Follows the player of this match for its events.
    void BindPlayer();
    void OpenPause();

    bool _fireHeld = false;
    bool _fireReleased = false;
    int _firePointer = -1;
    bool _addAmmoHighlight = false;
    engine::Vector2 _fireHome{0};
    engine::Vector3 _addAmmoScale{1};
    engine::Ref<Player> _boundPlayer;
    engine::EventToken _ammoToken = 0;
    bool _playerHudShown = true;
    bool _addAmmoShown = false;
    float _runEnergy = 1.0f;
    float _jumpTime = 0.0f;
    int _waveCount = 0;
    /// A wave's name is up (kept while the controls are hidden, shown again with them).
    bool _waveTextOn = false;
    engine::Ref<engine::ui::RectTransform> _controls;
    engine::Ref<engine::ui::RectTransform> _joystickZone;
    engine::Ref<engine::ui::RectTransform> _lookArea;
    engine::Ref<engine::ui::Button> _jumpButton;
    engine::Ref<engine::ui::Button> _fireButton;
    engine::Ref<engine::ui::Button> _aimButton;
    engine::Ref<engine::ui::Button> _cameraButton;
    engine::Ref<engine::ui::Button> _addAmmoButton;
    engine::Ref<HudWeaponPanel> _weaponView;
    engine::Ref<engine::ui::Button> _sandboxButton;
    engine::Ref<engine::ui::Image> _openSandboxEffect;
    engine::Ref<engine::ui::Button> _clearSandboxButton, _pauseButton;
    engine::Ref<engine::ui::Text> _sandboxTitleLabel, _clearAdBadge;
    engine::Ref<engine::ui::Text> _addAmmoAdIcon;
    engine::Ref<engine::ui::Image> _runBar;
    engine::Ref<engine::ui::Image> _jumpBar;
    engine::Ref<engine::ui::RectTransform> _crosshair;
    engine::Ref<InteractButtons> _interact;
};

}  // namespace game

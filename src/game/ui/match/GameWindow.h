#pragma once
/// The in-match HUD: the movement joystick's zone (left), the look area
/// (right), the buttons the player uses (jump, fire, aim, camera, add ammo),
/// the run-energy and wings bars, and the full-screen tint. Registered in
/// Interface::Windows(). The round clock, the scoreboard button and the action
/// buttons' own behaviour come with the HUD work; what is here is what the
/// player and the touch controls need now.
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/player/PlayerUi.h"
#include "game/ui/WindowCore.h"

namespace game {

class Player;

/// The play reaches it as its PlayerHud.
class GameWindow : public WindowCore, public PlayerHud {
public:
    /// Builds the HUD under `canvasRoot` (the HUD canvas's root rectangle), hidden, and
    /// returns it. The touch controls and the screen tint are singletons on it.
    static GameWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// The start-of-round countdown runs (no touch damage, no protection countdown).
    bool StartTimerActive() const override { return _startTimerActive; }
    void SetStartTimerActive(bool active) { _startTimerActive = active; }
    /// Shows or hides the player's controls (hidden while dead).
    void ShowPlayerHUD(bool show) override;
    /// The steered rocket's view: every control is hidden but the look area, which
    /// steers the rocket (off: the controls come back as they were).
    void ShowSteeringView(bool on);
    /// Resets the HUD for a new round: the local player is vulnerable again.
    /// (The countdown and the round clock build on it.)
    void StartGame();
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
    /// Re-reads the equipped weapon (buttons shown for it).
    void UpdateWeapon() override;
    void DrawDeathmathScore() override {}
    void CancelWallVision() override {}
    /// The get-out button: the player leaves the car.
    void ClickGetOutCar() override;
    /// The wave bar of a mission map.
    void InitializeWavesFilLBar(int count, const std::vector<std::string>& icons,
                                const std::vector<float>& sizes) override;
    int WaveBarCount() const { return _waveCount; }
    /// The mission wave clock stops while the titan is dead.
    bool MissionTimerPaused() const { return _missionTimerPaused; }
    void SetMissionTimerPaused(bool paused) override { _missionTimerPaused = paused; }

    /// Elements (for tests and the autoplay bot).
    engine::ui::RectTransform* JoystickZone() const { return _joystickZone.Get(); }
    engine::ui::RectTransform* LookArea() const { return _lookArea.Get(); }
    engine::ui::Button* JumpButton() const { return _jumpButton.Get(); }
    engine::ui::Button* FireButton() const { return _fireButton.Get(); }
    engine::ui::Button* AimButton() const { return _aimButton.Get(); }
    engine::ui::Button* AddAmmoButton() const { return _addAmmoButton.Get(); }
    engine::ui::Button* CameraButton() const { return _cameraButton.Get(); }
    /// The fire routine runs (a finger holds the fire button).
    bool FireHeld() const { return _fireHeld; }

    void Update() override;
    void OnDisable() override;
    /// A window that loses the focus pauses the match.
    void OnApplicationFocus(bool focused) override;

private:
    /// The fire button's touch: Start, then Doing every frame while the finger stays on
    /// (it looks too, and the button follows it), then Ended and the button flies home.
    engine::Routine PlayerAttack();
    void OnFireDown(engine::ui::PointerEventData& p);
    /// Follows the player of this match for its events.
    void BindPlayer();
    void OpenPause();

    bool _startTimerActive = false;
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
    bool _missionTimerPaused = false;
    float _runEnergy = 1.0f;
    float _jumpTime = 0.0f;
    int _waveCount = 0;
    engine::Ref<engine::ui::RectTransform> _controls;
    engine::Ref<engine::ui::RectTransform> _joystickZone;
    engine::Ref<engine::ui::RectTransform> _lookArea;
    engine::Ref<engine::ui::Button> _jumpButton;
    engine::Ref<engine::ui::Button> _fireButton;
    engine::Ref<engine::ui::Button> _aimButton;
    engine::Ref<engine::ui::Button> _cameraButton;
    engine::Ref<engine::ui::Button> _addAmmoButton;
    engine::Ref<engine::ui::Text> _addAmmoAdIcon;
    engine::Ref<engine::ui::Image> _runBar;
    engine::Ref<engine::ui::Image> _jumpBar;
    engine::Ref<engine::ui::RectTransform> _crosshair;
};

}  // namespace game

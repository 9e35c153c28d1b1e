#pragma once
/// The HUD buttons that drive the sandbox's world objects: getting in and out
/// of cars (the car layout replaces the normal buttons while driving), the door
/// button, and the construct tool's move button (it follows the finger, which
/// also looks, while held) and rotate pad. Built and owned by the HUD window.
///
/// Keyboard and gamepad: F or Y (north) gets in or out of the offered car; E or a
/// click of the right stick opens or closes the door; hold Q or the left stick in
/// to use the construct tool; while it is held, 1-4 or the d-pad (up, down, right,
/// left) turn the piece (about the view's right axis both ways, then its up axis
/// both ways), and the HUD's other pad shortcuts rest.
#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "game/player/CarHud.h"
#include "game/props/PropsHud.h"

namespace game {

class Car;
class Door;

class InteractButtons : public engine::Component, public CarHud, public PropsHud {
public:
    /// Builds the buttons under `parent` (the HUD's controls); `normalPanel` is the
    /// HUD's normal button layout, hidden while driving.
    static InteractButtons* Create(engine::ui::RectTransform* parent, engine::ui::RectTransform* normalPanel);

    /// Icon colours of the move button.
    engine::Color _constructCanMoveColor = engine::Color::Bytes(90, 220, 120);
    engine::Color _constructCantMoveColor = engine::Color::Bytes(130, 130, 140);

    // ---- CarHud / PropsHud ------------------------------------------------------------------
    void ShowGetInCarButton(bool active, Car* car) override;
    void ShowGetOutCarButton(bool active) override;
    void ShowDoorButton(Door* door, bool show) override;
    void ChangeMoveToolColor(bool canMove, bool force) override;

    // ---- Handlers ---------------------------------------------------------------------------
    void ClickGetInCar();
    void ClickGetOutCar();
    void MoveDoor();
    void RedrawDoorIcon();
    /// Axis 0 → (1,0,0), 1 → (−1,0,0), 2 → (0,1,0), 3 → (0,−1,0); other values keep the last axis.
    void RotateConstructStart(int axis);
    void RotateConstructEnd();

    // ---- What shows (tests, tools) ----------------------------------------------------------
    engine::ui::Button* GetInCarButton() const { return _getInCarButton.Get(); }
    engine::ui::Button* GetOutCarButton() const { return _getOutCarButton.Get(); }
    engine::ui::Button* DoorButton() const { return _openDoorButton.Get(); }
    engine::ui::Button* MoveButton() const { return _constructMoveButton.Get(); }
    engine::ui::Button* RotateButton(int axis) const;
    /// The door button's icon text ("OPEN" while closed, "CLOSE" while open).
    std::string DoorIconShown() const;
    Car* LastCar() const { return _lastCar.Get(); }
    Door* LastDoor() const { return _lastDoor.Get(); }
    bool CarPanelShown() const;
    /// The move tool is usable (something to move, or the tool in use).
    bool MoveToolUsable() const { return _lastCheckConstructStatus; }
    /// Alpha the rotate pad is heading for.
    float RotatePadAlpha() const;
    bool RotationOn() const { return _constructRotationOn; }
    engine::Vector3 RotationAxis() const { return _lastConstructRotationAxis; }
    /// A finger (or the mouse) holds the move button.
    bool MoveHeld() const { return _moveHeld; }

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine MoveConstruct();
    void OnMoveDown(engine::ui::PointerEventData& p);
    void PollKeys();
    void SetShown(engine::Component* c, bool shown);

    engine::Ref<engine::ui::RectTransform> _normalHudPanel, _carHudPanel, _constructPanel;
    engine::Ref<engine::ui::Button> _getInCarButton, _getOutCarButton, _openDoorButton, _constructMoveButton;
    engine::Ref<engine::ui::Button> _rotateButtons[4];
    engine::Ref<engine::ui::Text> _openDoorIcon;
    engine::Ref<engine::ui::CanvasGroup> _constructRotateButton;
    engine::Ref<Car> _lastCar;
    engine::Ref<Door> _lastDoor;
    bool _doorShown = false;
    bool _getInShown = false;
    bool _lastCheckConstructStatus = false;
    bool _constructRotationOn = false;
    engine::Vector3 _lastConstructRotationAxis{0};
    float _padAlphaTarget = 0.0f;
    engine::Color _iconTarget = engine::Color::Bytes(130, 130, 140);
    engine::Vector2 _moveHome{0};
    bool _moveHeld = false;
    bool _moveReleased = false;
    int _movePointer = -1;
    bool _keyMove = false;
    int _keyAxis = -1;
};

}  // namespace game

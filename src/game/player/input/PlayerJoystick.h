#pragma once
/// The floating movement joystick of the HUD: hidden until a thumb lands in
/// its zone, then its base sits under the thumb and the handle follows it. The
/// stick publishes the normalised deflection as the virtual axes "Horizontal"
/// and "Vertical" (the keyboard and a gamepad's left stick write the same axes
/// on a desktop). A scene singleton on the HUD canvas.
#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

/// The stick itself: a handle dragged within `radius` of its start position.
class OnScreenStick : public engine::Component {
public:
    /// Canvas units the handle may travel from the centre (full deflection).
    float radius = 110.0f;
    /// Deflections shorter than this (0..1) read as zero.
    float deadZone = 0.08f;

    /// Where the stick's centre is, screen pixels.
    void SetStartPosition(engine::Vector2 screen) { _start = screen; }
    engine::Vector2 StartPosition() const { return _start; }
    /// Moves the handle toward `screen` and publishes the axes.
    void MoveTo(engine::Vector2 screen);
    /// Handle back to the centre, both axes to exactly zero.
    void ResetAxes();
    /// The deflection last published (-1..1 each, length <= 1).
    engine::Vector2 Value() const { return _value; }

private:
    engine::Vector2 _start{0};
    engine::Vector2 _value{0};
};

class PlayerJoystick : public engine::Singleton<PlayerJoystick> {
public:
    /// Wires the joystick: `zoneTransform` is the touch area, `zoneRoot` the part moved
    /// under the thumb, `joystickRoot` the visible base and handle (hidden while no finger
    /// is down), `stick` the stick among the children. Builders call it before Awake.
    void Setup(engine::ui::RectTransform* zoneTransform, engine::ui::RectTransform* zoneRoot,
               engine::GameObject* joystickRoot, OnScreenStick* stick);

    /// New touches are accepted (the player is alive, no menu or loading screen).
    bool Interactive() const { return _interactive; }
    void SetInteractive(bool value) { _interactive = value; }
    /// The joystick is shown (a finger is on it).
    bool IsActive() const;
    /// Where the finger is, screen pixels.
    engine::Vector2 CurrentTouchPoint() const { return _currentTouchPoint; }
    OnScreenStick* Stick() const { return _myHandle.Get(); }

    void OnTouchDown(engine::ui::PointerEventData& p);
    void OnTouchContinue(engine::ui::PointerEventData& p);
    void OnTouchUp(engine::ui::PointerEventData& p);
    /// Lets go of whatever finger holds the joystick: hidden, handle centred, axes zero.
    void Release();

    void Awake() override;
    void Start() override;

private:
    static constexpr int NoPointer = -1000;
    engine::Ref<engine::GameObject> _joystickRoot;
    engine::Ref<engine::ui::RectTransform> _zoneRoot;
    engine::Ref<engine::ui::RectTransform> _zoneTransform;
    engine::Ref<OnScreenStick> _myHandle;
    bool _interactive = true;
    engine::Vector2 _currentTouchPoint{0};
    int _pointerId = NoPointer;  // the finger that owns the joystick
};

}  // namespace game

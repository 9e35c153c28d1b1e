#pragma once
/// The look area of the HUD: a finger dragged on it turns the view (and, while
/// the fire or construct button is held, the button follows the finger). A
/// delta counts only for the frame in which the pointer moved: a resting
/// finger turns nothing. On a desktop the captured mouse (Tab toggles the
/// capture, Escape releases it) and a gamepad's right stick add to the same
/// look delta. A scene singleton on the HUD canvas.
#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class LookZone : public engine::Singleton<LookZone> {
public:
    /// Screen pixels per second of full right-stick deflection.
    float gamepadLookSpeed = 900.0f;

    /// A finger is on the look area.
    bool IsActive() const { return _isActive; }
    /// The finger `pointerId` is the one looking.
    bool Tracks(int pointerId) const { return _isActive && _pointerId == pointerId; }
    /// The finger's movement in screen pixels since the previous pointer event (this frame only).
    engine::Vector2 CurrentTouchDelta() const { return _currentTouchDelta; }
    engine::Vector2 CurrentTouchPosition() const { return _currentTouchPosition; }

    /// The finger's delta plus this frame's desktop look (captured mouse, right stick).
    engine::Vector2 LookDelta() const;
    /// Looking is allowed this frame: a finger is on the area or a desktop device looks.
    bool LookActive() const;

    void OnTouchDown(engine::ui::PointerEventData& p);
    void OnTouchContinue(engine::ui::PointerEventData& p);
    void OnTouchUp(engine::ui::PointerEventData& p);

    void Update() override;
    void LateUpdate() override;

private:
    engine::Vector2 DesktopDelta() const;

    static constexpr int NoPointer = -1000;
    bool _isActive = false;
    engine::Vector2 _currentTouchDelta{0};
    engine::Vector2 _currentTouchPosition{0};
    int _pointerId = NoPointer;
};

}  // namespace game

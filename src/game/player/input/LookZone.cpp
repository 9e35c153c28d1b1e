/*
 * Merges one finger's drag, the captured mouse and the gamepad's right stick into a single look
 * delta in screen pixels. Touch events store the finger's movement, LookDelta hands it out during
 * the frame, and LateUpdate clears it. The desktop share is not stored but sampled again on each
 * query.
 */
#include "game/player/input/LookZone.h"

#include "engine/platform/Platform.h"
#include "game/player/PlayerUi.h"
#include "game/player/input/PlayerJoystick.h"

namespace game {

using namespace engine;

void LookZone::OnTouchDown(ui::PointerEventData& p) {
    if (_pointerId != NoPointer) return;  // one finger looks at a time
    PlayerJoystick* joystick = PlayerJoystick::Instance();
    // Only new touches are refused here; a finger that is already down keeps looking.
    if ((joystick && !joystick->Interactive()) || CurrentGameStatus() == StatusOfGame::RoundEnd) return;
    _pointerId = p.pointerId;
    _isActive = true;
    _currentTouchDelta = p.delta;
    _currentTouchPosition = p.position;
    OnTouchContinue(p);
}

void LookZone::OnTouchContinue(ui::PointerEventData& p) {
    if (!_isActive || p.pointerId != _pointerId) return;
    _currentTouchDelta = p.delta;
    _currentTouchPosition = p.position;
}

void LookZone::OnTouchUp(ui::PointerEventData& p) {
    if (p.pointerId != _pointerId) return;
    _pointerId = NoPointer;
    _isActive = false;
    _currentTouchDelta = Vector2(0);
}

void LookZone::Update() {
    // Desktop mouse look: Tab captures the pointer (or frees it), Escape frees it.
    if (Input::GetKeyDown(KeyCode::Tab)) Platform::SetPointerCaptured(!Platform::PointerCaptured());
    if (Input::GetKeyDown(KeyCode::Escape) && Platform::PointerCaptured()) Platform::SetPointerCaptured(false);
}

void LookZone::LateUpdate() {
    // Without this, a finger that rests and sends no events would keep turning the view by its
    // last delta.
    if (_isActive) _currentTouchDelta = Vector2(0);
}

Vector2 LookZone::DesktopDelta() const {
    Vector2 d{0};
    if (Platform::PointerCaptured()) d += Input::MouseDelta();
    if (Input::GamepadConnected()) {
        const Vector2 stick{Input::GetGamepadAxis(GamepadAxis::RightX), Input::GetGamepadAxis(GamepadAxis::RightY)};
        // Deflection up to 0.15 is ignored as drift. At 900 pixels per second, full deflection
        // adds 15 pixels in a 1/60 s frame, whatever the time scale.
        if (glm::length(stick) > 0.15f) d += stick * gamepadLookSpeed * Time::unscaledDeltaTime;
    }
    return d;
}

Vector2 LookZone::LookDelta() const { return _currentTouchDelta + DesktopDelta(); }

bool LookZone::LookActive() const { return _isActive || DesktopDelta() != Vector2(0); }

}  // namespace game

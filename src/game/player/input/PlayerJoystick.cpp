/*
 * Implements a floating joystick: the stick appears under the thumb, and the thumb's offset from
 * that point becomes the movement axes. PlayerJoystick tracks which finger owns the stick, places
 * and shows it, and passes positions to OnScreenStick, which does the scaling and writes the axes.
 * Lifting the finger goes through Release, which hides the stick and zeroes the axes.
 */
#include "game/player/input/PlayerJoystick.h"

#include "engine/platform/Platform.h"
#include "game/player/PlayerUi.h"

namespace game {

using namespace engine;

void OnScreenStick::MoveTo(Vector2 screen) {
    auto* rt = GetComponent<ui::RectTransform>();
    ui::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The radius is in canvas units while touches are in screen pixels. The floor of one pixel
    // prevents a division by zero.
    const float radiusPixels = std::max(1.0f, radius * scale);
    Vector2 offset = (screen - _start) / radiusPixels;
    const float length = glm::length(offset);
    // Clamps to the unit circle. With radius 100 and scale 2, a thumb 300 pixels to the right
    // gives 1.5, cut to 1, and the handle stops at 100 canvas units.
    if (length > 1.0f) offset /= length;
    // Inside the dead zone the axes read zero, yet the handle still follows the thumb because it
    // is placed from the offset.
    _value = glm::length(offset) < deadZone ? Vector2(0) : offset;
    Input::SetAxis("Horizontal", _value.x);
    Input::SetAxis("Vertical", _value.y);
    // The handle is the first child of the stick's object.
    if (rt && !GetGameObject()->Children().empty())
        if (auto* handle = GetGameObject()->Children()[0]->GetComponent<ui::RectTransform>())
            handle->anchoredPosition = offset * radius;
}

void OnScreenStick::ResetAxes() {
    _value = Vector2(0);
    Input::SetAxis("Horizontal", 0.0f);
    Input::SetAxis("Vertical", 0.0f);
}

void PlayerJoystick::Setup(ui::RectTransform* zoneTransform, ui::RectTransform* zoneRoot, GameObject* joystickRoot,
                           OnScreenStick* stick) {
    _zoneTransform.Reset(zoneTransform);
    _zoneRoot.Reset(zoneRoot);
    _joystickRoot.Reset(joystickRoot);
    _myHandle.Reset(stick);
}

void PlayerJoystick::Awake() {
    // Fills in only what Setup has not supplied. The zone root and joystick root have no such
    // fallback, so they are checked for null wherever they are used.
    if (!_zoneTransform) _zoneTransform.Reset(GetComponent<ui::RectTransform>());
    if (!_myHandle) _myHandle.Reset(GetComponentInChildren<OnScreenStick>(true));
}

void PlayerJoystick::Start() {
    // A thumb may already have landed on the HUD's very first frame (its events come before Start).
    if (_pointerId != NoPointer) return;
    if (GameObject* root = _joystickRoot.Get()) root->SetActive(false);
}

bool PlayerJoystick::IsActive() const {
    GameObject* root = _joystickRoot.Get();
    return root && root->ActiveSelf();
}

void PlayerJoystick::OnTouchDown(ui::PointerEventData& p) {
    if (_pointerId != NoPointer) return;  // another finger already steers
    if (!_interactive || CurrentGameStatus() == StatusOfGame::RoundEnd) return;
    _pointerId = p.pointerId;
    if (ui::RectTransform* zone = _zoneRoot.Get()) {
        Vector2 local;
        if (ui::RectTransform* parent = zone->ParentRect(); parent && parent->ScreenPointToLocal(p.position, local)) {
            // The local point is measured from the parent's pivot, so the anchors move there to
            // make it usable directly as the anchored position.
            zone->anchorMin = zone->anchorMax = parent->pivot;
            zone->anchoredPosition = local;
        }
    }
    // The start point must be set before OnTouchContinue runs below, since MoveTo measures the
    // thumb's offset from it.
    if (OnScreenStick* stick = _myHandle.Get()) stick->SetStartPosition(p.position);
    _currentTouchPoint = p.position;
    if (GameObject* root = _joystickRoot.Get()) root->SetActive(true);
    OnTouchContinue(p);
}

void PlayerJoystick::OnTouchContinue(ui::PointerEventData& p) {
    if (p.pointerId != _pointerId) return;
    _currentTouchPoint = p.position;
    if (OnScreenStick* stick = _myHandle.Get()) stick->MoveTo(p.position);
}

void PlayerJoystick::OnTouchUp(ui::PointerEventData& p) {
    if (p.pointerId != _pointerId) return;
    Release();
}

// Ends the touch whichever finger holds it. Handle and axes are reset as well as hidden, because
// the axes would otherwise keep the last deflection and the player would walk on.
void PlayerJoystick::Release() {
    _pointerId = NoPointer;
    if (GameObject* root = _joystickRoot.Get()) root->SetActive(false);
    if (OnScreenStick* stick = _myHandle.Get()) {
        if (!stick->GetGameObject()->Children().empty())
            stick->GetGameObject()->Children()[0]->GetTransform()->SetLocalPosition(Vector3(0.0f));
        if (auto* handle = stick->GetGameObject()->Children().empty()
                               ? nullptr
                               : stick->GetGameObject()->Children()[0]->GetComponent<ui::RectTransform>())
            handle->anchoredPosition = Vector2(0);
        stick->ResetAxes();
    }
}

}  // namespace game

/*
 * Turns keyboard, mouse and gamepad state into the movement axes and into calls on the local
 * player and its character. Each poll compares the devices with the held flags kept from the
 * previous poll, so presses and releases become single start and end calls. Movement, fire, aim
 * and jump come before the check for a dead player, because their releases must still get through
 * after a death; the one-shot actions come after it.
 */
#include "game/player/input/PlayerBindings.h"

#include "engine/platform/Platform.h"
#include "game/player/Character.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"

namespace game {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

void PlayerBindings::PollEvents() {
    Player* player = Player::Instance();
    Character* character = player ? player->CharacterCore() : nullptr;
    if (!player || !character || !player->GetGameObject()->ActiveInHierarchy()) return;

    // Movement: full deflection runs, so walking keys give 60 % unless Shift is held.
    engine::Vector2 keys{0};
    if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) keys.x -= 1;
    if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) keys.x += 1;
    if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) keys.y -= 1;
    if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) keys.y += 1;
    const bool run = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // Opposite keys cancel to zero and count as no input, which also keeps normalize away from a
    // zero vector. W with D gives (1, 1), normalized to about (0.71, 0.71), then 0.42 on each axis
    // when walking.
    if (keys != engine::Vector2(0)) {
        keys = glm::normalize(keys) * (run ? 1.0f : 0.6f);
        Input::SetAxis("Horizontal", keys.x);
        Input::SetAxis("Vertical", keys.y);
        _moveHeld = true;
    } else if (_moveHeld) {
        // Zeroed once, on release: an idle keyboard then leaves the axes to other input.
        Input::SetAxis("Horizontal", 0);
        Input::SetAxis("Vertical", 0);
        _moveHeld = false;
    }
    if (Input::GamepadConnected()) {
        engine::Vector2 stick{Input::GetGamepadAxis(GamepadAxis::LeftX), -Input::GetGamepadAxis(GamepadAxis::LeftY)};
        // Below 0.15 the stick counts as at rest. Past that it overwrites the keys' axes, being
        // written later. Without the stick pressed in, a push of 0.9 is cut to 0.6, the walking
        // pace of the keys.
        if (glm::length(stick) > 0.15f) {
            if (!Input::GetGamepadButton(GamepadButton::LeftStick) && glm::length(stick) > 0.6f) stick = glm::normalize(stick) * 0.6f;
            Input::SetAxis("Horizontal", stick.x);
            Input::SetAxis("Vertical", stick.y);
            _padMoveHeld = true;
        } else if (_padMoveHeld) {
            Input::SetAxis("Horizontal", 0);
            Input::SetAxis("Vertical", 0);
            _padMoveHeld = false;
        }
    }

    // Fire: the same phases as the HUD's fire button, which is pressed only alive and holds
    // while alive with a gun in hand.
    const bool alive = !player->IsDead();
    const bool fire = Input::GetKey(KeyCode::Mouse0) || Input::GetGamepadAxis(GamepadAxis::RightTrigger) > 0.5f;
    // Only letting go of the trigger lifts the block.
    if (!fire) _fireBlocked = false;
    if (fire && !_firing && !_fireBlocked && alive) {
        player->Attack(Player::AttackStatus::Start);
        _firing = true;
    } else if (_firing && fire && alive && player->WeaponId() > 0) {
        player->Attack(Player::AttackStatus::Doing);
    } else if (_firing) {
        player->Attack(Player::AttackStatus::Ended);
        _firing = false;
        // If death or an empty hand ended the burst while the trigger is still down, it must be
        // released before a new Start.
        _fireBlocked = fire;
    }
    // A trigger pulled while dead does not begin firing on revival.
    if (fire && !alive) _fireBlocked = true;

    const bool aim = Input::GetKey(KeyCode::Mouse1) || Input::GetGamepadAxis(GamepadAxis::LeftTrigger) > 0.5f;
    if (aim != _aiming) character->OnTryAiming(aim ? InputPhase::Started : InputPhase::Canceled);
    _aiming = aim;

    // A jump is pressed only alive; its release always goes through (the wings fold).
    const bool jump = (Input::GetKey(KeyCode::Space) || Input::GetGamepadButton(GamepadButton::South)) && (alive || _jumping);
    if (jump != _jumping) player->Jump(jump);
    _jumping = jump;

    if (!alive) return;
    auto pressed = [](KeyCode k, GamepadButton b) { return Input::GetKeyDown(k) || Input::GetGamepadButtonDown(b); };
    if (pressed(KeyCode::R, GamepadButton::West)) character->OnTryPlayReload(InputPhase::Performed);
    if (pressed(KeyCode::I, GamepadButton::North)) character->OnTryInspect(InputPhase::Performed);
    if (pressed(KeyCode::H, GamepadButton::RightStick)) character->OnTryHolster(InputPhase::Performed);
    if (pressed(KeyCode::G, GamepadButton::LeftShoulder)) character->OnTryThrowGrenade(InputPhase::Performed);
    if (pressed(KeyCode::V, GamepadButton::RightShoulder)) character->OnTryMelee(InputPhase::Performed);
    if (Input::GetKeyDown(KeyCode::C) || Input::GetKeyDown(KeyCode::LeftControl) ||
        Input::GetGamepadButtonDown(GamepadButton::East))
        if (Movement* m = character->GetMovement()) m->TryToggleCrouch();
}

}  // namespace game

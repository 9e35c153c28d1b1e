/*
 * Eases a detached camera after a rocket while the player's joystick, looking and hands are
 * switched off. TakeView and GiveViewBack form a pair guarded by _active: Start takes the view,
 * and the loss of the rocket or of this component returns it.
 */
#include "game/player/weapons/ControlledRocketCamera.h"

#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/player/weapons/WeaponEvents.h"

namespace game {

using namespace engine;

void ControlledRocketCamera::Start() {
    Transform* t = GetTransform();
    // The parent is read before the next line detaches the object; afterwards there would be no
    // rocket to follow.
    if (!target.Get()) target.Reset(t->Parent());
    t->SetParent(nullptr, true);
    TakeView();
}

void ControlledRocketCamera::TakeView() {
    _active = true;
    WeaponEvents::OnSteeredRocketView.Raise(true);
    if (PlayerJoystick* joystick = PlayerJoystick::Instance()) {
        _joystick.Reset(joystick->GetGameObject());
        joystick->GetGameObject()->SetActive(false);
    }
    if (Player* player = Player::Instance()) {
        if (Character* c = player->CharacterCore()) c->LockRotate = true;
        player->ShowHands(false);
    }
    if (PlayerJoystick* joystick = PlayerJoystick::Instance()) joystick->Release();
}

void ControlledRocketCamera::GiveViewBack() {
    // LateUpdate gives the view back and then destroys this object, so OnDestroy can come here
    // again; the flag makes that second call do nothing.
    if (!_active) return;
    _active = false;
    WeaponEvents::OnSteeredRocketView.Raise(false);
    if (GameObject* joystick = _joystick.Get()) joystick->SetActive(true);
    if (Player* player = Player::Instance()) {
        if (Character* c = player->CharacterCore()) c->LockRotate = false;
        // Hands stay hidden for a dead player (its death hides them).
        if (!player->IsDead()) player->ShowHands(true);
    }
}

void ControlledRocketCamera::LateUpdate() {
    Transform* rocket = target.Get();
    if (!rocket) {
        GiveViewBack();
        GetScene().Destroy(GetGameObject());
        return;
    }
    const float dt = Time::deltaTime;
    Transform* t = GetTransform();
    // Covers a share of the remaining gap: at speed 5 and a 0.02 s frame, a tenth of it. The clamp
    // keeps a long frame from overshooting the rocket.
    t->SetPosition(Vec3::Lerp(t->Position(), rocket->Position(), Mathf::Clamp(moveSpeed * dt, 0.0f, 1.0f)));
    t->SetRotation(Quat::Lerp(t->Rotation(), rocket->Rotation(), rotationSpeed * dt));
}

void ControlledRocketCamera::OnDestroy() {
    // Removed with the map or the scene: the player's controls must not stay off.
    if (!GetScene().TearingDown()) GiveViewBack();
}

}  // namespace game

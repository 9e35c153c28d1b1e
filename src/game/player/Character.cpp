#include "game/player/Character.h"

#include "game/data/Saves.h"
#include "game/player/LookZone.h"
#include "game/player/Movement.h"

namespace game {

using namespace engine;

void Character::Setup(GameObject* cameraWorld, Transform* pitchRoot) {
    _cameraWorld.Reset(cameraWorld);
    _pitchRoot.Reset(pitchRoot);
}

void Character::SwitchWeeapon(int index) {
    if (index < 0 || index >= WeaponSlots) {
        Log::Error(Format("No weapon slot {0}", index));
        return;
    }
    _currentWeapon = index;
}

void Character::AddMagazine(int count) { _magazines[size_t(_currentWeapon)] += count; }

int Character::Magazines(int index) const {
    return index >= 0 && index < WeaponSlots ? _magazines[size_t(index)] : 0;
}

void Character::SetWeaponSkin(const WeaponSkin& skin) { _skinName = skin.Name; }

void Character::UpdateMagazinesSkin() {}

void Character::TryToFire(FirePhase phase) { _firing = phase != FirePhase::Canceled; }

void Character::ShortJump() {
    if (Movement* m = GetComponent<Movement>()) m->ShortJump();
}

void Character::Jump() {
    if (Movement* m = GetComponent<Movement>()) m->LongJump(true);
}

void Character::StopJump() {
    if (Movement* m = GetComponent<Movement>()) m->LongJump(false);
}

void Character::Update() {
    LookZone* look = LookZone::Instance();
    if (!look || !look->LookActive()) return;
    const Vector2 delta = look->LookDelta() * 20.0f * Time::deltaTime * Saves::CameraSensitivity;
    Transform* t = GetTransform();
    t->SetRotation(Quat::Euler(0, t->EulerAngles().y + delta.x, 0));
    if (Transform* pitch = _pitchRoot.Get()) {
        _pitch = Mathf::Clamp(_pitch - delta.y, -80.0f, 80.0f);
        pitch->SetLocalRotation(Quat::Euler(_pitch, 0, 0));
    }
}

}  // namespace game

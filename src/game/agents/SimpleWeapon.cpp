/*
 * Gives a computer human's weapon its line-of-fire test and its shot. Waking finds the holder and
 * the muzzle flash; Fire then spawns the projectile, marks it with the shooter, sets it flying and
 * counts the shot. Fire does not call CanShoot, so the caller decides whether to ask first.
 */
#include "game/agents/SimpleWeapon.h"

#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "game/agents/IPlayer.h"
#include "game/agents/PlayersCore.h"
#include "game/player/weapons/Projectile.h"
#include "game/player/weapons/ProjectileScript.h"
#include "game/player/weapons/ProjectileTemplates.h"
#include "game/player/weapons/Scope.h"

namespace game {

float SimpleWeapon::BulletDamageMult() { return ProjectileTunable("computerHumanBullet", "damageMult", 5.0f); }

using namespace engine;

void SimpleWeapon::SetTemplateData(const TemplateData& data) {
    _weaponType = data.weaponType;
    _shootPoint = data.shootPoint;
    _projectile = data.projectile;
    _projectileImpulse = data.projectileImpulse;
    _shootDelay = data.shootDelay;
    _checkCanShootMask = data.checkCanShootMask;
}

void SimpleWeapon::Awake() {
    // IPlayer is no Component, so the holder is kept by its component side and Owner casts it
    // back.
    _owner = dynamic_cast<Component*>(FindParticipant(GetGameObject()));
    _muzzleFlash = GetComponentInChildren<Muzzle>(true);
}

IPlayer* SimpleWeapon::Owner() const { return dynamic_cast<IPlayer*>(_owner.Get()); }

bool SimpleWeapon::CanShoot(Transform* taget, float yOffset) const {
    const Transform* muzzle = _shootPoint.Get();
    if (!taget || !muzzle) return false;
    const Vector3 from = muzzle->Position();
    const Vector3 aim = taget->Position() + Vector3(0, yOffset, 0);
    const Vector3 direction = aim - from;
    if (Vec3::SqrMagnitude(direction) < 1e-8f) return false;
    RaycastHit hit;
    if (!Physics::Raycast(from, direction, hit, ShootRange, _checkCanShootMask, QueryTriggerInteraction::Ignore))
        return false;
    // A wall on layer 0 that the ray meets first blocks the shot. The mask must include the
    // targets' layers: the default of 1 sees layer 0 alone, which can only give false.
    return hit.collider && hit.collider->GetGameObject()->Layer() != 0;
}

void SimpleWeapon::Fire(const Vector3& targetPoint, float yOffset) {
    const Transform* muzzle = _shootPoint.Get();
    if (!muzzle) return;
    const Vector3 from = muzzle->Position();
    const Vector3 direction = Vec3::Normalized(targetPoint + Vector3(0, yOffset, 0) - from);
    // A usable direction has squared length 1; less than 0.5 means the aim point coincides with
    // the muzzle.
    if (Vec3::SqrMagnitude(direction) < 0.5f) return;
    IPlayer* owner = Owner();
    // The shot becomes a sibling of the holder, so it does not move along with it.
    Transform* parent = owner ? owner->RootObject()->Parent() : nullptr;
    // Turned along the flight so the tracer reads as a streak.
    GameObject* shot = Resources::Instantiate(_projectile, parent, from, Quat::LookRotation(direction));
    if (!shot) return;
    _lastProjectile = shot;
    GameObject* shooter = owner ? owner->RootObject()->GetGameObject() : nullptr;
    // These two kinds fire a rocket, which gets the shooter but no damage multiplier.
    if (_weaponType == LootType::Weapon_2 || _weaponType == LootType::Weapon_4) {
        if (ProjectileScript* rocket = shot->GetComponent<ProjectileScript>()) rocket->FromPlayer = shooter;
    } else if (Projectile* bullet = shot->GetComponent<Projectile>()) {
        bullet->DamageMult = BulletDamageMult();
        bullet->FromPlayer = shooter;
    }
    // The impulse is set directly as speed, whatever the mass: at 60, the 30 m of ShootRange take
    // half a second.
    if (Rigidbody* body = shot->GetComponent<Rigidbody>()) body->SetVelocity(direction * _projectileImpulse);
    if (Muzzle* flash = _muzzleFlash.Get()) flash->Effect();
    if (auto* core = dynamic_cast<PlayersCore*>(owner)) core->Stats().shots += 1;
}

}  // namespace game

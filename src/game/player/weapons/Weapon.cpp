/*
 * Turns a weapon's settings and attachments into shots, reload effects and casings.
 * CacheAttachments copies the manager's current choices into the weapon's own references, and Fire
 * needs the cached muzzle as well as a camera before it does anything. The loaded rounds live in
 * ammunitionCurrent: Fire lowers it, FillAmmunition raises it and ForceStart sets it to the full
 * magazine. Reload only starts animation and sound, so the rounds must be added by a separate
 * FillAmmunition call.
 */
#include "game/player/weapons/Weapon.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "game/player/PlayerContent.h"
#include "game/player/weapons/Projectile.h"
#include "game/player/weapons/ProjectileScript.h"
#include "game/player/ServiceLocator.h"

namespace game {

// Leaves ammunitionCurrent and the attachments as they are; magazineRounds, magazines and
// scopeSpreadMultiplier in the record are not copied here.
void Weapon::Configure(const WeaponTunable& t) {
    weaponName = t.weaponName;
    multiplierMovementSpeed = t.multiplierMovementSpeed;
    automatic = t.automatic;
    boltAction = t.boltAction;
    shotCount = t.shotCount;
    spread = t.spread;
    projectileImpulse = t.projectileImpulse;
    roundsPerMinutes = t.roundsPerMinutes;
    cycledReload = t.cycledReload;
    canReloadWhenFull = t.canReloadWhenFull;
    automaticReloadOnEmpty = t.automaticReloadOnEmpty;
    automaticReloadOnEmptyDelay = t.automaticReloadOnEmptyDelay;
    canReloadAimed = t.canReloadAimed;
    projectileTemplate = t.projectile;
    fieldOfViewMultiplierAim = t.fieldOfViewMultiplierAim;
}

void Weapon::Awake() {
    if (!attachmentManager.Get()) attachmentManager.Reset(GetComponent<WeaponAttachmentManager>());
    if (!animator.Get()) animator.Reset(GetComponent<engine::Animator>());
    // The manager fills its chosen attachments in Choose, so a read before that finds them empty;
    // ForceStart reads them again.
    CacheAttachments();
    if (Magazine* m = magazineBehaviour.Get()) ammunitionCurrent = m->_ammunitionTotal;
}

void Weapon::CacheAttachments() {
    WeaponAttachmentManager* am = attachmentManager.Get();
    // Without a manager, references that were set directly on the weapon are kept.
    if (!am) return;
    scopeBehaviour.Reset(am->scope.chosen.Get());
    muzzleBehaviour.Reset(am->muzzle.chosen.Get());
    laserBehaviour.Reset(am->laser.chosen.Get());
    gripBehaviour.Reset(am->grip.chosen.Get());
    magazineBehaviour.Reset(am->EquippedMagazine());
}

void Weapon::ForceStart() {
    CacheAttachments();
    ammunitionCurrent = GetAmmunitionTotal();
}

int Weapon::GetAmmunitionTotal() const {
    const WeaponAttachmentManager* am = attachmentManager.Get();
    // Asks the manager rather than the cached magazine, so the capacity is right straight after
    // ChangeMagazine, before the cache is renewed.
    const Magazine* m = am ? am->EquippedMagazine() : magazineBehaviour.Get();
    return m ? m->_ammunitionTotal : 0;
}

int Weapon::GetAllBulletCount() const {
    const WeaponAttachmentManager* am = attachmentManager.Get();
    return am ? am->GetAllBulletCount() : 0;
}

int Weapon::GetBulletCountExceptCurrent() const {
    const WeaponAttachmentManager* am = attachmentManager.Get();
    return am ? am->GetBulletCountExceptCurrent() : 0;
}

void Weapon::Fire(float spreadMultiplier) {
    engine::Transform* cam = playerCamera.Get();
    if (!muzzleBehaviour.Get() || !cam) return;
    if (engine::Animator* a = animator.Get()) a->Play("Fire", 0, 0.0f);
    // Firing at 0 stays at 0. One call costs one round however many projectiles it creates.
    ammunitionCurrent = engine::Mathf::Clamp(ammunitionCurrent - 1, 0, std::max(0, GetAmmunitionTotal()));
    // Comes after the "Fire" state was started, so the last round ends in the slide-back state
    // instead.
    if (ammunitionCurrent == 0) SetSlideBack(true);
    muzzleBehaviour->Effect();

    // Read once, so all projectiles of a shot scatter around the same view direction.
    const engine::Vector3 camEuler = cam->EulerAngles();
    for (int i = 0; i < shotCount; ++i) {
        engine::Vector3 offset = engine::Random::InsideUnitSphere();
        // With spread 0.25 and a multiplier of 0.5 the offset is at most 0.125 long; it is added
        // to the camera's Euler angles below, so it acts as degrees.
        offset.x *= spread * spreadMultiplier;
        offset.y *= spread * spreadMultiplier;
        offset.z = 0.0f;
        const engine::Vector3 world = cam->TransformDirection(offset);
        const engine::Quaternion rotation = engine::Quat::Euler(camEuler + world);
        engine::GameObject* shot = content::Instantiate(projectileTemplate, nullptr, cam->Position(), rotation);
        if (!shot) continue;
        // Counts projectiles, not trigger pulls: a shotCount of 8 adds 8, less those that could
        // not be created.
        ++_shotsCreated;
        if (auto* p = shot->GetComponent<Projectile>()) p->FromPlayer = _fromPlayer;
        if (auto* r = shot->GetComponent<ProjectileScript>()) r->FromPlayer = _fromPlayer;
        // Shots start inside the shooter's capsule: it must not stop them.
        if (engine::GameObject* owner = _fromPlayer.Get())
            if (auto* own = owner->GetComponent<engine::CharacterController>())
                if (auto* c = shot->GetComponent<engine::Collider>()) engine::Physics::IgnoreCollision(*c, *own);
        // The velocity is set directly, so projectileImpulse acts as a speed and the projectile's
        // mass does not alter it.
        if (auto* rb = shot->GetComponent<engine::Rigidbody>())
            rb->SetVelocity(shot->GetTransform()->Forward() * projectileImpulse);
    }
}

void Weapon::Reload() {
    const bool empty = !HasAmmunition();
    // A cycled reload opens the same way whether or not rounds remain; only the other weapons have
    // a separate empty state.
    const char* state = cycledReload ? "Reload Open" : (empty ? "Reload Empty" : "Reload");
    if (engine::Animator* a = animator.Get()) a->SetBool("Reloading", true);
    // An unset callback counts as not being the titan, so the sound plays.
    const bool titan = ownerIsSuperTitan && ownerIsSuperTitan();
    if (!titan) {
        auto clip = empty ? audioClipReloadEmpty : audioClipReload;
        ServiceLocator::Current().AudioManager().PlayOneShotDelayed(clip, {1.0f, 0.0f}, 0.0f);
    }
    if (engine::Animator* a = animator.Get()) a->Play(state, 0, 0.0f);
}

void Weapon::FillAmmunition(int amount) {
    const int total = GetAmmunitionTotal();
    // With no magazine equipped the count is left alone rather than clamped to a total of 0.
    if (!attachmentManager.Get() || !attachmentManager->EquippedMagazine()) return;
    // With 5 of 30 rounds loaded, adding 1 gives 6, adding 40 stops at 30 and passing 0 gives 30.
    ammunitionCurrent = amount == 0 ? total : engine::Mathf::Clamp(ammunitionCurrent + amount, 0, total);
}

void Weapon::SetSlideBack(bool back) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    if (back) a->Play("Slide Back", 0, 0.0f);
    else a->Play("Idle", 0, 0.0f);
}

void Weapon::EjectCasing() {
    engine::Transform* socket = socketEjection.Get();
    if (!socket || casingTemplate.empty()) return;
    engine::GameObject* casing = content::Instantiate(casingTemplate, nullptr, socket->Position(), socket->Rotation());
    if (!casing) return;
    if (auto* rb = casing->GetComponent<engine::Rigidbody>())
        rb->SetVelocity(socket->Right() * 2.0f + socket->Up() * 1.5f);
    // The delayed removal keeps casings from piling up in the scene.
    GetScene().Destroy(casing, 3.0f);
}

}  // namespace game

/*
 * Flies an explosive round and bursts it once. Start launches it and begins the arming timer;
 * FixedUpdate then keeps its heading or speed and sweeps ahead. The sweep and OnCollisionEnter
 * both lead to OnImpact, which acts only while `canExplode` is set and `hasCollided` is not.
 * SelfDestruct is the other ending: it shows the explosion but applies no blast.
 */
#include "game/player/weapons/ProjectileScript.h"

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/data/Configuration.h"
#include "game/player/PlayerContent.h"
#include "game/player/input/LookZone.h"
#include "game/player/weapons/Blast.h"
#include "game/player/weapons/ProjectileDamage.h"
#include "game/player/weapons/ShootingTarget.h"

namespace game {

using namespace engine;

void ProjectileScript::Awake() {
    // Refs already wired by whoever built the round are kept; only empty ones are looked up.
    if (!rigidbody.Get()) rigidbody.Reset(GetComponent<Rigidbody>());
    if (!boxCollider.Get()) boxCollider.Reset(GetComponent<BoxCollider>());
    if (!mesh.Get()) mesh.Reset(GetComponentInChildren<MeshRenderer>());
}

void ProjectileScript::Start() {
    // Like a bullet, the round leaves from inside its shooter's capsule.
    if (BoxCollider* own = boxCollider.Get())
        if (GameObject* shooter = FromPlayer.Get())
            if (auto* body = shooter->GetComponent<CharacterController>()) Physics::IgnoreCollision(*own, *body);
    canExplode = canExplodeOnStart;
    // One push in the whole flight: 5000 N over a 0.02 s step on a 4 kg body gives 5000 × 0.02 / 4
    // = 25 m/s.
    if (Rigidbody* rb = rigidbody.Get(); rb && !useConstantForce) rb->AddForce(GetTransform()->Forward() * force);
    StartRoutine(Arming());
}

Routine ProjectileScript::Arming() {
    co_await Seconds(ArmingSeconds);
    canExplode = true;
    // Counted after arming, so with the default 30 s an unspent round is removed 30.15 s after
    // Start.
    co_await Seconds(despawnTime);
    GetScene().Destroy(GetGameObject());
}

void ProjectileScript::FixedUpdate() {
    Rigidbody* rb = rigidbody.Get();
    if (!rb || hasCollided) return;
    const Vector3 v = rb->Velocity();
    // Turns the nose along the flight. Below 0.1 m/s (squared 0.01) the velocity is too small to
    // give a steady direction.
    if (!justFlyForward && Vec3::SqrMagnitude(v) > 0.01f) rb->MoveRotation(Quat::LookRotation(v));
    if (justFlyForward) {
        // Written anew on each step, so a turn made in Update bends the path and outside pushes do
        // not add up.
        rb->SetVelocity(GetTransform()->Forward() * constantForceSpeed);
    } else if (useConstantForce && !hasStartedExplode) {
        rb->AddForce(GetTransform()->Forward() * constantForceSpeed);
        StartRoutine(SelfDestruct());
        // Keeps the push and the timer from starting again on the next step.
        hasStartedExplode = true;
    }
    // A fast round must not step over a thin wall between two physics steps.
    ProjectileContact contact;
    // An unarmed round does not sweep. At 22 m/s and a 0.02 s step the reach is 0.44 m plus the
    // 0.1 m radius.
    if (canExplode && SweepAhead(GetTransform()->Position(), rb->Velocity(), Time::fixedDeltaTime, 0.1f,
                                 boxCollider.Get(), FromPlayer.Get(), contact))
        OnImpact(contact);
}

void ProjectileScript::Update() {
    if (!justFlyForward || hasCollided) return;
    const LookZone* look = LookZone::Instance();
    if (!look || !look->LookActive()) return;
    const Vector2 delta = look->LookDelta();
    const float dt = Time::deltaTime;
    // Multiplied on the right, the turn is about the round's own axes. A delta.x of 30 over 0.02 s
    // yaws it by 10 × 30 × 0.02 = 6 degrees.
    Quaternion q = GetTransform()->Rotation() * Quat::Euler(-10.0f * delta.y * dt, 10.0f * delta.x * dt, 0.0f);
    const Vector3 e = Quat::EulerAngles(q);
    q = Quat::Euler(e.x, e.y, 0.0f);  // no roll
    if (Rigidbody* rb = rigidbody.Get()) rb->MoveRotation(q);
    else GetTransform()->SetRotation(q);
}

Routine ProjectileScript::SelfDestruct() {
    co_await Seconds(explodeAfter);
    // An impact during the wait has already burst the round and scheduled its removal.
    if (hasCollided) co_return;
    content::Instantiate(explosionTemplate, nullptr, GetTransform()->Position(), GetTransform()->Rotation());
    // Zero velocity also ends the sweep, which reports nothing for a shot that does not move.
    GoQuiet();
    co_await Seconds(destroyDelay);
    GetScene().Destroy(GetGameObject());
}

void ProjectileScript::GoQuiet() {
    if (MeshRenderer* m = mesh.Get()) m->SetEnabled(false);
    if (Rigidbody* rb = rigidbody.Get()) {
        rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
        rb->SetVelocity(Vector3(0));
        rb->SetIsKinematic(true);
    }
    if (BoxCollider* box = boxCollider.Get()) box->SetIsTrigger(true);
    if (usesParticles) {
        if (ParticleSystem* p = smokeParticles.Get()) p->Stop();
        if (ParticleSystem* p = flameParticles.Get()) p->Stop();
    }
}

void ProjectileScript::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) return;
    ProjectileContact contact;
    contact.collider = collision.collider;
    contact.gameObject = collision.gameObject;
    contact.point = collision.contacts.empty() ? GetTransform()->Position() : collision.contacts[0].point;
    if (!collision.contacts.empty()) contact.normal = collision.contacts[0].normal;
    OnImpact(contact);
}

void ProjectileScript::OnImpact(const ProjectileContact& contact) {
    // A contact before arming leaves `hasCollided` false, so the round can still burst on a later
    // one.
    if (hasCollided || !contact.gameObject || !canExplode) return;
    if (HasTagInParents(contact.gameObject, "Player") && !NextbotPlayerStruck(contact.gameObject, FromPlayer.Get())) return;
    // Set before the effects and the blast, so a contact reported while they run finds the round
    // spent.
    hasCollided = true;
    GoQuiet();
    GetScene().Destroy(GetGameObject(), destroyDelay);

    const Vector3 normal = Vec3::SqrMagnitude(contact.normal) > 1e-6f ? contact.normal : -GetTransform()->Forward();
    // The sweep may see the contact a step ahead: the round bursts where it struck.
    GetTransform()->SetPosition(contact.point + normal * 0.05f);
    content::Instantiate(explosionTemplate, nullptr, contact.point, Quat::LookRotation(normal));
    if (contact.gameObject->CompareTag("Target"))
        if (auto* target = contact.gameObject->GetComponentInParent<ShootingTarget>(); target && !target->IsHit()) {
            // A target still standing gets a second explosion effect. Hit comes after the IsHit
            // test, which would otherwise fail.
            content::Instantiate(explosionTemplate, nullptr, contact.point, Quat::LookRotation(normal));
            target->Hit();
        }

    Blast blast;
    // The position set above, 5 cm out from the surface, not the contact point itself.
    blast.center = GetTransform()->Position();
    blast.radius = radius;
    blast.power = power;
    blast.nextbotDamage = Configuration::Data().BulletDamageSize() * blastDamageMult;
    blast.fromPlayer = FromPlayer.Get();
    blast.source = GetGameObject();
    // A positive result removes the round at once instead of after `destroyDelay`.
    if (blast.Apply() > 0) GetScene().Destroy(GetGameObject());
}

}  // namespace game

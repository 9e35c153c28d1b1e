/*
 * Sets the rocket off by one of two routes, a look-ahead sweep each physics step or the trigger
 * callback, whichever finds an obstacle first. Both end in Explode, which hurts at most one
 * participant around the rocket's position, releases the trail, spawns the effect and destroys the
 * rocket.
 */
#include "game/player/weapons/HelicopterRocket.h"

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/agents/Nextbot.h"
#include "game/player/Player.h"
#include "game/player/PlayerContent.h"
#include "game/player/weapons/ProjectileSweep.h"

namespace game {

using namespace engine;

void HelicopterRocket::Set(Nextbot* o) { owner.Reset(o); }

void HelicopterRocket::FixedUpdate() {
    // A trigger flying fast could pass a wall between two steps: look ahead.
    if (used) return;
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) return;
    ProjectileContact contact;
    if (!SweepAhead(GetTransform()->Position(), rb->Velocity(), Time::fixedDeltaTime, 0.2f, GetComponent<Collider>(),
                    owner.Get() ? owner->GetGameObject() : nullptr, contact))
        return;
    if (HasTagInParents(contact.gameObject, "Nextbot")) return;
    used = true;
    // Explode centres its damage sphere on the transform, so the rocket is first moved to the
    // contact, 0.1 m off the surface.
    GetTransform()->SetPosition(contact.point + contact.normal * 0.1f);
    Explode();
}

void HelicopterRocket::OnTriggerEnter(Collider& other) {
    if (used || other.CompareTag("Nextbot")) return;
    used = true;
    Explode();
}

void HelicopterRocket::Explode() {
    used = true;
    const Vector3 at = GetTransform()->Position();
    IPlayer* attacker = owner.Get();
    Player* local = Player::Instance();
    for (Collider* c : Physics::OverlapSphere(at, DamageRadius)) {
        // This tag leads to the local player only while that player is in a car; otherwise the
        // search goes on.
        if (c->CompareTag("CarDriver") && local && local->CurrentCar()) {
            local->GetDamage(DriverDamage, attacker);
            break;
        }
        if (c->CompareTag("Player") || c->CompareTag("Human") || c->CompareTag("Allies")) {
            IPlayer* victim = FindParticipant(c->GetGameObject());
            // A tagged object without a participant does not use up the one hit; the loop tries
            // the next collider.
            if (!victim) continue;
            victim->GetDamage(dynamic_cast<Player*>(victim) ? LocalPlayerDamage : ParticipantDamage, attacker);
            break;
        }
    }
    if (GameObject* t = trail.Get()) {
        // A trail under the rocket would be destroyed with it, so it moves to the rocket's parent
        // first.
        t->GetTransform()->SetParent(GetTransform()->Parent(), true);
        for (ParticleSystem* p : t->GetComponentsInChildren<ParticleSystem>()) p->Stop();
        GetScene().Destroy(t, 2.0f);
    }
    content::Instantiate("Prefabs/Effects/ExplosionEffect", nullptr, at, Quat::Identity);
    GetScene().Destroy(GetGameObject());
}

}  // namespace game

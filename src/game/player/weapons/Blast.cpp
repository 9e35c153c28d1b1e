/*
 * Applies one explosion in a single pass over the solid colliders within its radius. Each collider
 * is first screened for player ownership and for the exploding prop itself, then its rigid body is
 * pushed, and finally its tag decides the reaction: damage, a target hit, or a delayed explosion
 * of another prop.
 */
#include "game/player/weapons/Blast.h"

#include "engine/physics/Physics.h"
#include "game/agents/IPlayer.h"
#include "game/player/weapons/ExplosiveBarrel.h"
#include "game/player/weapons/GasTank.h"
#include "game/player/weapons/ProjectileDamage.h"
#include "game/player/weapons/ProjectileSweep.h"
#include "game/player/weapons/ShootingTarget.h"

namespace game {

using namespace engine;

int Blast::Apply() const {
    int nextbots = 0;
    bool playerStruck = false;
    // Refs: a reaction (a barrel going off) may destroy colliders of the list.
    std::vector<Ref<Collider>> found;
    for (Collider* c : Physics::OverlapSphere(center, radius, Physics::AllLayers, QueryTriggerInteraction::Ignore))
        found.emplace_back(c);
    for (const Ref<Collider>& ref : found) {
        Collider* c = ref.Get();
        if (!c) continue;
        GameObject* o = c->GetGameObject();
        IPlayer* player = HasTagInParents(o, "Player") ? NextbotPlayerStruck(o, fromPlayer) : nullptr;
        // Colliders under a "Player" tag are dropped before the push unless they yield a struck
        // nextbot player.
        if (HasTagInParents(o, "Player") && !player) continue;
        if (source && IsPartOf(o, source)) continue;
        // The default power of 250 gives a force of 12500. Kinematic bodies are left alone.
        if (Rigidbody* rb = c->AttachedRigidbody(); rb && !rb->IsKinematic())
            rb->AddExplosionForce(power * 50.0f, center, radius, 3.0f);
        if (player) {
            if (playerStruck) continue;  // one blow, however many of its colliders are in reach
            playerStruck = true;
            ++nextbots;
            DealDamage(*player, nextbotDamage, fromPlayer);
        } else if (o->CompareTag("Target")) {
            if (auto* t = o->GetComponentInParent<ShootingTarget>()) t->Hit();
        } else if (o->CompareTag("ExplosiveBarrel")) {
            if (auto* b = o->GetComponentInParent<ExplosiveBarrel>()) b->Explode(fromPlayer, 0.15f);  // a chain of barrels goes off one after another
        } else if (o->CompareTag("GasTank")) {
            if (auto* g = o->GetComponentInParent<GasTank>()) g->Hit(fromPlayer, gasTankDelay);
        } else if (o->CompareTag("Nextbot")) {
            // Counted per collider: three tagged colliders of one nextbot add 3 and, at the
            // default damage, deal 150.
            ++nextbots;
            if (IPlayer* victim = FindParticipant(o)) DealDamage(*victim, nextbotDamage, fromPlayer);
        }
    }
    return nextbots;
}

}  // namespace game

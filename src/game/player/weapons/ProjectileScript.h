#pragma once
/// The explosive round (rockets). Unarmed for its first 0.15 s (unless armed
/// from the start), it explodes on its first armed impact: the explosion
/// effect at the contact, then a blast that pushes rigid bodies, sets off the
/// shooting props and damages every nextbot within `radius` (never anything
/// of an object tagged "Player"). The steered kind (`justFlyForward`) flies
/// along its nose and turns by the look area; its camera is
/// ControlledRocketCamera. Rounds with `useConstantForce` get one push on
/// their first physics step and self-destruct (visually) after `explodeAfter`.
#include <string>

#include "engine/core/Core.h"
#include "game/player/weapons/ProjectileSweep.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

class ProjectileScript final : public engine::Component {
public:
    bool useConstantForce = false;
    bool justFlyForward = false;
    /// m/s of the steered rocket, or the single push (newtons over one step) of a constant-force round.
    float constantForceSpeed = 20.0f;
    /// Seconds before a constant-force round self-destructs.
    float explodeAfter = 3.0f;
    bool hasStartedExplode = false, hasCollided = false;
    std::string explosionTemplate = "Prefabs/Effects/ExplosionEffect";
    /// Launch push along the nose (newtons over one step) when useConstantForce is off.
    float force = 5000.0f;
    /// Seconds of life after arming.
    float despawnTime = 30.0f;
    /// Blast radius, metres.
    float radius = 50.0f;
    /// Blast strength (the physical push is power × 50).
    float power = 250.0f;
    /// Damage dealt to each nextbot in the blast: Configuration BulletDamageSize × this.
    float blastDamageMult = 5.0f;
    bool usesParticles = false;
    engine::Ref<engine::ParticleSystem> smokeParticles, flameParticles;
    /// Seconds between impact and removal.
    float destroyDelay = 2.0f;
    /// The participant's object that fired it (may be empty).
    engine::Ref<engine::GameObject> FromPlayer;
    /// Armed: copied from canExplodeOnStart when created, set 0.15 s later.
    bool canExplode = false;
    bool canExplodeOnStart = false;
    engine::Ref<engine::Rigidbody> rigidbody;
    /// The body's box and the visible mesh (hidden on impact).
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::MeshRenderer> mesh;

    /// Seconds after creation before the round is armed.
    static constexpr float ArmingSeconds = 0.15f;

    /// The collision rules on one contact (also used by the sweep ahead).
    void OnImpact(const ProjectileContact& contact);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine Arming();
    engine::Routine SelfDestruct();
    void GoQuiet();
};

}  // namespace game

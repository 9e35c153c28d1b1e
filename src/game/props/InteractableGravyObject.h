#pragma once
/// A loose physical object of the sandbox that the construct tool can hold:
/// building pieces, props and doors. It settles physically after a release
/// (frozen once it stops turning, when so configured), cuts its boxes out of
/// the navigation mesh so agents path round it, and wears down under nextbot
/// attacks when breakable (its pieces then fly off and it stays as debris).
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/agents/IBreakable.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class InteractableGravyObject : public engine::Component, public IBreakable {
public:
    /// Layers whose resting contacts never settle an object (10: debris, 19: nextbots).
    static constexpr int IgnoredContactLayerA = 10;
    static constexpr int IgnoredContactLayerB = 19;
    /// Degrees per second of the rotate pad.
    static constexpr float RotateSpeed = 40.0f;

    // ---- Template data ------------------------------------------------------------------------
    engine::Ref<engine::Rigidbody> rb;
    /// Freeze the body once it has settled.
    bool setRbKinematicOnContact = true;
    /// Not read by the game.
    bool isKinematicable = false;
    /// While true the tool never makes the body non-kinematic; cleared when the object settles.
    bool fixKinematic = false;
    /// Centre of mass (applied on creation), or empty.
    engine::Ref<engine::Transform> cm;
    /// Zero the velocity on each resting contact.
    bool setVelocityZero = false;
    engine::Ref<engine::Transform> rootBone;
    /// The tool cannot hold this object.
    bool block = false;
    /// Pieces that fly off when it breaks (inactive until then).
    std::vector<engine::Ref<engine::GameObject>> brokenParts;
    bool breakable = false;
    float damageEffectMult = 1.0f;
    float brokenEffectMult = 1.0f;

    // ---- State --------------------------------------------------------------------------------
    engine::Ref<engine::NavMeshAgent> agent;
    bool holded = false;
    engine::Ref<engine::MeshCollider> meshCollider;
    /// The settle routine runs.
    bool waitKinematic = false;
    engine::Ref<engine::Transform> defaultRootParent;
    std::vector<engine::Ref<engine::Rigidbody>> ragdoll;
    float Health = 100.0f;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CharacterController> characterController;
    bool Breakable() const { return breakable; }
    /// Raised once when it breaks, before the component goes (a door drops its button).
    engine::Event<> Broken;

    /// The tool takes hold: its own capsule and agent go quiet and its mesh collider turns
    /// convex. Returns its body, or nullptr for a blocked object.
    engine::Rigidbody* Grab();
    /// Turns the object about the camera-space axis `dir` (turned into world space) at
    /// RotateSpeed degrees per second of unscaled time.
    void Rotating(const engine::Vector3& dir);
    void TakeDamage(float damageSize, const engine::Vector3& point) override;

    void Awake() override;
    void Update() override;
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    engine::Routine WaitKinematic();
    /// Frozen (if so configured), solid mesh, free to be held again.
    void Settle();
    engine::RoutineHandle _settleRoutine;
};

}  // namespace game

#pragma once
/// A computer-controlled helper the player places on a sandbox map. It stands
/// still (and cannot be hurt) until the sandbox fight begins, then picks a
/// random nextbot, walks to it on the navigation mesh and strikes it through
/// its attack animation (the attack state's AttackTrigger lands the hit). It
/// is tougher than a human (400 health), scores nothing, and is removed from
/// the map one second after it dies.
#include "engine/core/Core.h"
#include "game/agents/IPlayer.h"
#include "game/agents/PlayersCore.h"

namespace engine {
class Animator;
class AudioSource;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

namespace game {

class Allies : public PlayersCore {
public:
    /// Health at creation.
    static constexpr float StartHealth = 400.0f;
    /// The walk stops this close to the target (metres) ...
    static constexpr float StopDistance = 1.1f;
    /// ... and the strike starts this close.
    static constexpr float AttackDistance = 1.2f;
    /// Seconds between death and removal.
    static constexpr float RemoveDelay = 1.0f;

    /// What the template sets, before Awake.
    struct TemplateData {
        /// The body is not a ragdoll: it dies through the animation trigger "Death".
        bool isNotHumanoid = false;
        /// Centre of the melee hit.
        engine::Ref<engine::Transform> attackRoot;
    };
    void SetTemplateData(const TemplateData& data);

    Allies() : PlayersCore(game::PlayerType::Human) {}

    /// Passive and invulnerable until set (the player's first attack sets it on every ally;
    /// an ally placed while nextbots already fight sets it itself).
    bool SandboxCanMove = false;
    /// Centre of the melee hit (read by AttackTrigger).
    engine::Transform* AttackRoot() const { return _attackRoot.Get(); }
    bool IsNotHumanoid() const { return _isNotHumanoid; }
    /// The nextbot being attacked, or nullptr (also once its object is gone).
    IPlayer* Target() const;
    /// An attack animation is playing.
    bool AttackActive() const { return _attackActive; }

    /// Walking speed from the configuration, walk blend 0, ragdoll off, the movement routine.
    void StartMoving();
    /// Turns (horizontally) towards `to`, smoothly.
    void LookAtTarget(const engine::Vector3& to);
    /// Ragdoll on (the body parts fall free) or off (kinematic, carried by the agent).
    void ActiveBodyPhysics(bool active);
    /// An impulse on every body part.
    void PushMyBody(const engine::Vector3& direction);

    // IPlayer
    void Death() override;
    void GetDamage(float size, IPlayer* from) override;
    void PickUpLoot(LootType) override {}

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEveryFrame() override;

private:
    engine::Routine Movement();
    engine::Routine Melee();
    void SetTarget(IPlayer* target);
    bool TargetAlive() const;
    float TargetDistance() const;
    void SetTrigger(const char* name);
    void ResetTrigger(const char* name);

    // Template data
    bool _isNotHumanoid = false;
    engine::Ref<engine::Transform> _attackRoot;

    // Run-time state
    engine::Ref<engine::Component> _targetObject;
    IPlayer* _targetNextbot = nullptr;
    float _moveSpeed = 0.0f;
    engine::Ref<engine::Animator> _myAnimator;
    float _animatorTargetMoveSpeed = 0.0f;
    float _animatorCurrentMoveSpeed = 0.0f;
    std::vector<engine::Ref<engine::Rigidbody>> _bodyParts;
    engine::Ref<engine::AudioSource> _myAudioSource;
    bool _attackActive = false;
    engine::Ref<engine::NavMeshAgent> _myAI;
};

}  // namespace game

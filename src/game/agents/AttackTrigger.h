#pragma once
/// The hit of an attack animation (toilet nextbots, humanoid allies): attached by
/// name ("AttackTrigger") to an attack state of an animation controller. When the
/// state's normalised time reaches `_attackTime`, the first participant inside a
/// sphere of `_range` (times the attack point's world scale: a giant reaches further)
/// around the attacker's attack point takes 30 damage from the attacker: at most one
/// hit per pass through the state. The sphere looks on `damageLayers`, or on
/// `allyDamageLayers` when an ally strikes (one controller serves both bodies; an ally
/// without its own layers uses `damageLayers`).
///   {"name": "AttackTrigger", "attackTime": 0.45, "range": 0.8, "damageLayers": -1,
///    "allyDamageLayers": 524288, "debugTime": false}
#include "engine/anim/Animation.h"
#include "engine/core/Core.h"

namespace game {

class AttackTrigger : public engine::StateMachineBehaviour {
public:
    /// Damage of one hit.
    static constexpr float Damage = 30.0f;
    /// Registers the behaviour's name with the animators (start-up; safe to repeat).
    static void Register();

    void Configure(const nlohmann::json& arguments) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    float AttackTime() const { return _attackTime; }
    float Range() const { return _range; }

private:
    float _attackTime = 0.5f;
    int _damageLayers = ~0;
    int _allyDamageLayers = 0;
    bool _hasAllyDamageLayers = false;
    int _hitLayers = ~0;
    float _range = 0.5f;
    bool _debugTime = false;
    engine::Ref<engine::Transform> _attackPoint;
    bool _catAttack = false;
};

}  // namespace game

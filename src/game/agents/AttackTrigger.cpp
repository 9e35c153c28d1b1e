#include "game/agents/AttackTrigger.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/physics/Physics.h"
#include "game/agents/Allies.h"
#include "game/agents/IPlayer.h"
#include "game/agents/Nextbot.h"

namespace game {

using namespace engine;

void AttackTrigger::Register() { StateMachineBehaviour::Register<AttackTrigger>("AttackTrigger"); }

void AttackTrigger::Configure(const nlohmann::json& a) {
    if (!a.is_object()) return;
    auto number = [&](const char* key, float& out) {
        auto it = a.find(key);
        if (it == a.end()) return;
        if (it->is_number() && std::isfinite(it->get<float>())) out = it->get<float>();
        else Log::Error(Format("AttackTrigger: {0} is not a number", key));
    };
    number("attackTime", _attackTime);
    number("range", _range);
    if (_range < 0.0f) _range = 0.5f;
    if (auto it = a.find("damageLayers"); it != a.end() && it->is_number_integer()) _damageLayers = it->get<int>();
    if (auto it = a.find("debugTime"); it != a.end() && it->is_boolean()) _debugTime = it->get<bool>();
}

void AttackTrigger::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    if (!_attackPoint) {
        if (Nextbot* bot = animator.GetComponentInParent<Nextbot>(true)) _attackPoint = bot->IOSAttackRoot();
        else if (Allies* ally = animator.GetComponentInParent<Allies>(true)) _attackPoint = ally->AttackRoot();
        if (!_attackPoint) _attackPoint = animator.GetTransform();
    }
    _catAttack = true;
}

void AttackTrigger::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) {
    const float t = state.normalizedTime;
    if (_debugTime) Log::Info(Format("AttackTrigger: {0}", t));
    if (!_catAttack || t < _attackTime) return;
    _catAttack = false;
    Transform* point = _attackPoint.Get();
    if (!point) return;
    IPlayer* attacker = FindParticipant(point->GetGameObject());
    // The first collider found decides, the attacker's own body aside.
    // The blow reaches as far as the body that deals it is big (a mission's giant toilet).
    const Vector3 scale = glm::abs(point->LossyScale());
    const float range = _range * std::max(scale.x, std::max(scale.y, scale.z));
    for (Collider* c : Physics::OverlapSphere(point->Position(), range, _damageLayers)) {
        IPlayer* victim = FindParticipant(c->GetGameObject());
        if (victim && victim == attacker) continue;
        if (victim) victim->GetDamage(Damage, attacker);
        return;
    }
}

}  // namespace game

/*
 * Turns an attack animation into a single timed blow. Configure stores the timing, reach and
 * layers; entering the state arms the blow and finds where it lands from; the updates wait for the
 * set moment, then search a sphere and damage a participant through IPlayer. The point and layers
 * are chosen on the first entry and kept while that point exists, so configuration has to come
 * first.
 */
#include "game/agents/AttackTrigger.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "engine/physics/Physics.h"
#include "game/agents/Allies.h"
#include "game/agents/IPlayer.h"
#include "game/agents/Nextbot.h"

namespace game {

using namespace engine;

void AttackTrigger::Register() { StateMachineBehaviour::Register<AttackTrigger>("AttackTrigger"); }

void AttackTrigger::Configure(const nlohmann::json& a) {
    if (!a.is_object()) return;
    // A bad argument keeps its default and says which one it was and why.
    auto read = [&](const char* key, auto reader) {
        auto it = a.find(key);
        if (it == a.end()) return;
        std::string why;
        if (!reader(*it, why)) Log::Errorf("AttackTrigger: {0}: {1}", key, why);
    };
    read("attackTime", [&](const nlohmann::json& v, std::string& why) {
        return ReadFloat(v, -FLT_MAX, FLT_MAX, _attackTime, why);
    });
    read("range", [&](const nlohmann::json& v, std::string& why) { return ReadFloat(v, 0.0, FLT_MAX, _range, why); });
    read("damageLayers", [&](const nlohmann::json& v, std::string& why) {
        return ReadInt(v, INT32_MIN, INT32_MAX, _damageLayers, why);
    });
    read("allyDamageLayers", [&](const nlohmann::json& v, std::string& why) {
        // The flag becomes true only if the value was read, so a bad one leaves allies on the
        // common layers.
        return _hasAllyDamageLayers = ReadInt(v, INT32_MIN, INT32_MAX, _allyDamageLayers, why);
    });
    _hitLayers = _damageLayers;
    read("debugTime", [&](const nlohmann::json& v, std::string& why) { return ReadBool(v, _debugTime, why); });
}

void AttackTrigger::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    if (!_attackPoint) {
        _hitLayers = _damageLayers;
        if (Nextbot* bot = animator.GetComponentInParent<Nextbot>(true)) {
            _attackPoint = bot->IOSAttackRoot();
        } else if (Allies* ally = animator.GetComponentInParent<Allies>(true)) {
            _attackPoint = ally->AttackRoot();
            if (_hasAllyDamageLayers) _hitLayers = _allyDamageLayers;
        }
        // A body without an attack root strikes from the animator's own position.
        if (!_attackPoint) _attackPoint = animator.GetTransform();
    }
    _catAttack = true;
}

void AttackTrigger::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) {
    const float t = state.normalizedTime;
    if (_debugTime) Log::Info(Format("AttackTrigger: {0}", t));
    if (!_catAttack || t < _attackTime) return;
    // Disarmed before the search, so a blow that misses is also spent until the state is entered
    // again.
    _catAttack = false;
    Transform* point = _attackPoint.Get();
    if (!point) return;
    IPlayer* attacker = FindParticipant(point->GetGameObject());
    // The first collider found decides, the attacker's own body aside.
    // The blow reaches as far as the body that deals it is big (a mission's giant toilet).
    const Vector3 scale = glm::abs(point->LossyScale());
    // The largest axis counts: range 0.8 at scale (1, 3, 1) reaches 2.4. The absolute value covers
    // mirrored, negative scales.
    const float range = _range * std::max(scale.x, std::max(scale.y, scale.z));
    for (Collider* c : Physics::OverlapSphere(point->Position(), range, _hitLayers)) {
        IPlayer* victim = FindParticipant(c->GetGameObject());
        if (victim && victim == attacker) continue;
        // A collider that belongs to no participant, such as a wall, ends the blow without damage.
        if (victim) victim->GetDamage(Damage, attacker);
        return;
    }
}

}  // namespace game

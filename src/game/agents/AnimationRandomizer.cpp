/*
 * Gives an animation state variety by writing a random integer to an animator parameter on each
 * entry, using the range and name Configure stored.
 */
#include "game/agents/AnimationRandomizer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"

namespace game {

void AnimationRandomizer::Register() { engine::StateMachineBehaviour::Register<AnimationRandomizer>("AnimationRandomizer"); }

void AnimationRandomizer::Configure(const nlohmann::json& arguments) {
    if (!arguments.is_object()) return;
    const auto min = arguments.find("min"), max = arguments.find("max"), param = arguments.find("param");
    // All three values are checked before any is stored, so bad arguments leave the earlier
    // settings whole. A range of 0 to 3 yields 0, 1 or 2.
    if (min == arguments.end() || max == arguments.end() || param == arguments.end() || !min->is_number_integer() ||
        !max->is_number_integer() || !param->is_string() || min->get<int>() >= max->get<int>())
        return engine::Log::Failed("AnimationRandomizer: needs integers min < max and a parameter name");
    _min = min->get<int>();
    _max = max->get<int>();
    _param = param->get<std::string>();
}

void AnimationRandomizer::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // Without a valid configuration there is no parameter to set.
    if (_param.empty()) return;
    animator.SetInteger(_param, engine::Random::Range(_min, _max));
}

}  // namespace game

#pragma once
/// An animator-state behaviour that picks a variant each time its state is
/// entered: it sets the integer parameter `param` to a random value from `min`
/// (inclusive) to `max` (exclusive). Written in a controller's state as
///   {"name": "AnimationRandomizer", "min": 0, "max": 3, "param": "IdleVariant"}.
#include <string>

#include "engine/anim/Animation.h"

namespace game {

class AnimationRandomizer final : public engine::StateMachineBehaviour {
public:
    /// Makes the behaviour known to animators under its name (idempotent).
    static void Register();

    void Configure(const nlohmann::json& arguments) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

private:
    int _min = 0;
    int _max = 1;
    std::string _param;
};

}  // namespace game

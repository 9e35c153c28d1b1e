#pragma once
/// The animators' part of the frame.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

/// Advances every enabled animator in the Animate phase (game or real time by
/// each animator's updateMode).
class AnimatorSystem final : public SceneSystem {
public:
    int Order() const override { return SystemOrder::Animators; }
    void Animate(float dt, float unscaledDt) override;
    void Register(Animator* animator);
    void Unregister(Animator* animator);

private:
    std::vector<Ref<Animator>> _animators;
};

}  // namespace engine

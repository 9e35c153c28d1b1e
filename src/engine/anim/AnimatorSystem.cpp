/*
 * Ticks registered animators in list order, each on the clock its updateMode picks. Register
 * ignores duplicates; references that have gone empty are skipped in the loop and erased after it.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

namespace engine {

void AnimatorSystem::Register(Animator* animator) {
    for (auto& a : _animators)
        if (a.Get() == animator) return;
    _animators.emplace_back(animator);
}

void AnimatorSystem::Unregister(Animator* animator) {
    std::erase_if(_animators, [&](const Ref<Animator>& a) { return !a || a.Get() == animator; });
}

void AnimatorSystem::Animate(float dt, float unscaledDt) {
    // Index loop: an event handler may add animators while this runs.
    for (size_t i = 0; i < _animators.size(); ++i) {
        // Fetched by index each pass, since growth may move the elements.
        Animator* a = _animators[i].Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Tick(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
    }
    std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine

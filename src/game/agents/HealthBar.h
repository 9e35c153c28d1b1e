#pragma once
/// A world-space health bar over a nextbot: the current value, and a second bar
/// that trails behind it after each hit. Hidden until a mission asks for it.
#include "engine/anim/Animation.h"
#include "engine/core/Core.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class HealthBar : public engine::Component {
public:
    /// The filled bar showing the current value.
    engine::Ref<engine::SpriteRenderer> healthImage;
    /// The bar that trails behind it.
    engine::Ref<engine::SpriteRenderer> deltaImage;

    /// Fills the current bar to currentHp / maxHp at once and, after 0.1 s, slides the
    /// trailing bar there over 0.1 s (a trail still running stops where it stands).
    void ShowHealth(float currentHp, float maxHp);

private:
    engine::TweenHandle _fillTween;
};

}  // namespace game

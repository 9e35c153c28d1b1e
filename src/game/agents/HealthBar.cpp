/*
 * Sets one bar to the health fraction at once and tweens a second bar after it.
 */
#include "game/agents/HealthBar.h"

#include "engine/render/Render.h"

namespace game {

using namespace engine;

void HealthBar::ShowHealth(float currentHp, float maxHp) {
    // Clamped to 0..1, so 30 of 120 gives 0.25, and a maximum of zero or less gives an empty bar
    // instead of a division by zero.
    const float fraction = maxHp > 0.0f ? Mathf::Clamp01(currentHp / maxHp) : 0.0f;
    if (SpriteRenderer* bar = healthImage.Get()) bar->fillAmount = fraction;
    // Killed first so that two tweens do not write the trailing bar together.
    _fillTween.Kill();
    Ref<SpriteRenderer> delta = deltaImage;
    if (!delta) return;
    _fillTween = Tween::DOFloat([delta] { return delta ? delta->fillAmount : 0.0f; },
                                [delta](const float& v) {
                                    if (SpriteRenderer* d = delta.Get()) d->fillAmount = v;
                                },
                                fraction, 0.1f)
                     .SetDelay(0.1f)
                     .SetLink(GetGameObject());
}

}  // namespace game

#pragma once
/// Easing curves for tweens: map progress 0..1 to eased progress (Back and
/// Elastic overshoot outside 0..1 on purpose).
namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
};

namespace Easing {
/// Eased progress of `t` (clamped to 0..1 first). Every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);
}  // namespace Easing

}  // namespace engine

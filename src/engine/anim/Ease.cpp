/*
 * Turns linear progress into eased progress with one closed formula per curve, keeping no state.
 * Input is clamped first, so only the formula itself can leave 0..1.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine::Easing {

float Evaluate(Ease ease, float t) {
    constexpr float pi = 3.14159265358979f;
    constexpr float c1 = 1.70158f;  // the usual "back" overshoot (about 10 %)
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * pi / 3.0f;
    constexpr float c5 = 2.0f * pi / 4.5f;
    // NaN or infinite progress counts as finished, so a bad division upstream yields the end value
    // rather than spreading NaN.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        // The two halves mirror each other and meet at 0.5: t = 0.25 gives 0.125, t = 0.75 gives
        // 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InSine: return 1.0f - std::cos(t * pi / 2.0f);
        case Ease::OutSine: return std::sin(t * pi / 2.0f);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) / 2.0f;
        // Dips below zero before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088.
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
        case Ease::InElastic:
            // The formula alone misses the ends slightly (about -0.0005 at 0), so both are
            // returned exactly.
            if (t == 0.0f || t == 1.0f) return t;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    }
    // Reached only by a value outside the enum, which behaves as Linear.
    return t;
}

}  // namespace engine::Easing

#pragma once
/// Number and time formatting for labels, and the positions the scroll-view
/// helpers set (the scroll views themselves belong to the UI toolkit).
#include <cstdint>
#include <string>

#include "engine/core/Core.h"

namespace game {

class UITools {
public:
    /// "mm:ss" (withoutHours) or "hh:mm:ss". Seconds are truncated to two decimals
    /// and then shown rounded to the nearest whole second, so 59.99 s shows "60".
    static std::string ToTimeFormat(float seconds, bool withoutHours);
    static std::string ToTimeFormat(int64_t seconds, bool withoutHours);

    /// Short gold text: 999 -> "999", 1234 -> "1.23K", 123456 -> "123.5K",
    /// 2000000 -> "2M", up to "Qi"; below 1000 with digit grouping.
    static std::string ToMoneyFormat(int64_t value);
    static std::string ToMoneyFormat(double value);
    static std::string ToMoneyFormat(int value) { return ToMoneyFormat(static_cast<int64_t>(value)); }

    /// Relative luminance of an opaque colour whose components are sRGB values, 0..1.
    static float RelativeLuminance(engine::Color c);
    /// Contrast ratio of two opaque colours, 1 (the same) to 21 (black on white).
    static float ContrastRatio(engine::Color a, engine::Color b);
    /// `text` as it stays readable on `background`: unchanged when their contrast is at least
    /// `ratio`, else mixed toward white (on a dark background) or black just enough to reach it.
    static engine::Color ReadableOn(engine::Color text, engine::Color background, float ratio = 4.5f);

    /// The device's number separators (default "." and ",").
    static void SetNumberSeparators(char decimalSeparator, char groupSeparator);

    /// Normalised scroll positions: top (0, 1) and bottom (0, 0); left is horizontal 0.
    static engine::Vector2 ScrollTopPosition() { return {0.0f, 1.0f}; }
    static engine::Vector2 ScrollBottomPosition() { return {0.0f, 0.0f}; }
    static float ScrollLeftPosition() { return 0.0f; }
    /// Content local position that brings `target` into the viewport:
    /// (-(viewport.x + target.x), -(viewport.y + target.y), 0).
    static engine::Vector3 ScrollToItemPosition(const engine::Vector3& viewportLocal,
                                                const engine::Vector3& targetLocal) {
        return {-(viewportLocal.x + targetLocal.x), -(viewportLocal.y + targetLocal.y), 0.0f};
    }
};

}  // namespace game

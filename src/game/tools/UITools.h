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

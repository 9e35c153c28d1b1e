#pragma once
/// Adding to a counter the save stores (coins, kills, score, levels, the save's
/// generation): the sum stops at the type's ends instead of wrapping round, so
/// the largest stored value plus a round's gold stays the largest value.
#include <limits>
#include <type_traits>

namespace game {

/// `value + amount`, held at the type's largest or smallest value when it would pass it.
template <typename T>
constexpr T SaturatingAdd(T value, std::type_identity_t<T> amount) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T sum{};
    if (!__builtin_add_overflow(value, amount, &sum)) return sum;
    return amount > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// `counter += amount`, saturating (see SaturatingAdd).
template <typename T>
constexpr void AddTo(T& counter, std::type_identity_t<T> amount) {
    counter = SaturatingAdd(counter, amount);
}

}  // namespace game

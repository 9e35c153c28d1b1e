#pragma once
/// Text formatting with numbered holes, as the game's texts are written:
/// Format("Reward: {0} | {1}", 150, "Gold") == "Reward: 150 | Gold".
/// "{{" and "}}" write braces; a hole without an argument is kept as written.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args);
template <typename T>
std::string ToText(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else {
        std::ostringstream s;
        s << v;
        return s.str();
    }
}
}  // namespace detail

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return detail::FormatIndexed(pattern, {detail::ToText(args)...});
}

}  // namespace engine

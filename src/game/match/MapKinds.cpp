#include "game/match/MapKinds.h"

#include <cctype>
#include <string>

namespace game {

namespace {
constexpr std::array<std::string_view, 13> Names = {
    "None", "Labyrinth", "BigCity", "DeDust2", "Lloydminster", "Backrooms", "Deathmatch",
    "Sandbox", "SandboxLonegrass", "Construct", "Hotel", "Lloydminster_Mission", "BigCity_Mission"};
}

std::string_view MapTypeName(MapType map) {
    const int v = static_cast<int>(map);
    if (v < 0 || v >= static_cast<int>(Names.size())) return {};
    return Names[static_cast<size_t>(v)];
}

std::optional<MapType> MapTypeFromName(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<MapType>(i);
    return std::nullopt;
}

bool IsMissionMap(MapType map) {
    std::string lower(MapTypeName(map));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view suffix = "mission";
    return lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace game

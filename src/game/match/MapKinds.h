#pragma once
/// Map identities and game types used by the map builder, on top of the
/// game-wide enumerations.
#include <array>
#include <optional>
#include <string_view>

#include "game/data/Enums.h"

namespace game {

/// Every playable map (all values but None), in value order.
inline constexpr std::array<MapType, 12> PlayableMaps = {
    MapType::Labyrinth, MapType::BigCity, MapType::DeDust2, MapType::Lloydminster,
    MapType::Backrooms, MapType::Deathmatch, MapType::Sandbox, MapType::SandboxLonegrass,
    MapType::Construct, MapType::Hotel, MapType::Lloydminster_Mission, MapType::BigCity_Mission};

/// The value's name ("BigCity"); "None" for None, empty for values out of range.
std::string_view MapTypeName(MapType map);
/// The map whose name is `name` (exact spelling), if any.
std::optional<MapType> MapTypeFromName(std::string_view name);

}  // namespace game

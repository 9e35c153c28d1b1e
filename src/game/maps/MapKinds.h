#pragma once
/// The list of playable maps and a name helper for map resources, on top of the
/// game-wide enumerations.
#include <array>
#include <string>

#include "game/data/Enums.h"

namespace game {

/// Every playable map (all values but None), in value order.
inline constexpr std::array<MapType, 12> PlayableMaps = {
    MapType::Labyrinth, MapType::BigCity, MapType::DeDust2, MapType::Lloydminster,
    MapType::Backrooms, MapType::Deathmatch, MapType::Sandbox, MapType::SandboxLonegrass,
    MapType::Construct, MapType::Hotel, MapType::Lloydminster_Mission, MapType::BigCity_Mission};

/// The sides the menu offers on a map: every side fits every map but the low rooms of
/// Backrooms, where the giant titan does not fit under the ceiling nor through the doors.
inline bool MapOffersSide(MapType map, PlayerType side) {
    if (side == PlayerType::None) return false;
    return !(map == MapType::Backrooms && side == PlayerType::SuperTitan);
}

/// The value's name ("BigCity"); empty for values out of range.
inline std::string MapTypeName(MapType map) { return EnumName(map); }

}  // namespace game

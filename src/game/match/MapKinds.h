#pragma once
/// Map identities and game types used by the map builder. These mirror the
/// game-wide enumerations (fixed values, stored in saved data); when the shared
/// data headers land they take over and this file forwards to them.
#include <array>
#include <optional>
#include <string_view>

namespace game {

/// Map identity; a map's resource is "Maps/Map_" followed by the value's name.
enum class MapType : int {
    None = 0,
    Labyrinth = 1,
    BigCity = 2,
    DeDust2 = 3,
    Lloydminster = 4,
    Backrooms = 5,
    Deathmatch = 6,
    Sandbox = 7,
    SandboxLonegrass = 8,
    Construct = 9,
    Hotel = 10,
    Lloydminster_Mission = 11,
    BigCity_Mission = 12,
};

/// Kind of match played on a map.
enum class GameType : int { Normal = 0, Deathmatch = 1, Sandbox = 2 };

/// Every playable map (all values but None), in value order.
inline constexpr std::array<MapType, 12> PlayableMaps = {
    MapType::Labyrinth, MapType::BigCity, MapType::DeDust2, MapType::Lloydminster,
    MapType::Backrooms, MapType::Deathmatch, MapType::Sandbox, MapType::SandboxLonegrass,
    MapType::Construct, MapType::Hotel, MapType::Lloydminster_Mission, MapType::BigCity_Mission};

/// The value's name ("BigCity"); "None" for None, empty for values out of range.
std::string_view MapTypeName(MapType map);
/// The map whose name is `name` (exact spelling), if any.
std::optional<MapType> MapTypeFromName(std::string_view name);
/// A mission map: its name, lower-cased, ends with "mission".
bool IsMissionMap(MapType map);

}  // namespace game

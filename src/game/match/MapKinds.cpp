/*
 * Converts map kinds to names and back; a value outside the enum gives an empty name.
 */
#include "game/match/MapKinds.h"

namespace game {

std::string_view MapTypeName(MapType map) {
    const int v = static_cast<int>(map);
    if (!EnumValid<MapType>(v)) return {};
    return EnumNames<MapType>::names[v];
}

std::optional<MapType> MapTypeFromName(std::string_view name) { return EnumParse<MapType>(name); }

}  // namespace game

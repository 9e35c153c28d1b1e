/*
 * Tells mission maps by the tail of their enumerator name, ignoring case: BigCity_Mission
 * qualifies, BigCity does not.
 */
#include "game/data/Enums.h"

#include <cctype>

namespace game {

bool IsMissionMap(MapType map) {
    std::string name = EnumName(map);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view suffix = "mission";
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace game

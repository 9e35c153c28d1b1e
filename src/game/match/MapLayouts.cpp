/*
 * Chooses the builder for a map value and returns the layout it makes; the mission variants reuse
 * the BigCity and Lloydminster builders with true instead of false.
 */
#include "game/match/MapLayouts.h"

namespace game {

MapLayout BuildMapLayout(MapType map) {
    switch (map) {
        case MapType::Labyrinth: return MakeLabyrinth();
        case MapType::BigCity: return MakeBigCity(false);
        case MapType::DeDust2: return MakeDeDust2();
        case MapType::Lloydminster: return MakeLloydminster(false);
        case MapType::Backrooms: return MakeBackrooms();
        case MapType::Deathmatch: return MakeDeathmatch();
        case MapType::Sandbox: return MakeSandbox();
        case MapType::SandboxLonegrass: return MakeSandboxLonegrass();
        case MapType::Construct: return MakeConstruct();
        case MapType::Hotel: return MakeHotel();
        case MapType::Lloydminster_Mission: return MakeLloydminster(true);
        case MapType::BigCity_Mission: return MakeBigCity(true);
        case MapType::None: break;
    }
    // Reached for None and for a value outside the enumeration: the caller gets a
    // value-initialised layout.
    return {};
}

}  // namespace game

/*
 * Turns a map value into its finished layout. BuildMapLayout turns away None and values out of
 * range, Make picks the builder, and WithSpawnPads then adds the pads, so no builder has to add
 * its own.
 */
#include "game/maps/MapLayouts.h"

namespace game {

namespace {
// Nothing is dropped right on a spawn: a pad of plain walkable floor round each.
MapLayout WithSpawnPads(MapLayout layout) {
    // The volume is centred on the spawn point, so it reaches 2.5 m to each side and 2 m above and
    // below the floor there.
    for (const MapPoint& p : {layout.playerSpawn, layout.nextbotSpawn})
        layout.walkableVolumes.push_back({p.position, {5.0f, 4.0f, 5.0f}, 0.0f});
    return layout;
}

MapLayout Make(MapType map) {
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
    return {};
}
}  // namespace

MapLayout BuildMapLayout(MapType map) {
    // Returning here also skips the pads, which keeps the layout for an invalid value without
    // walkable volumes.
    if (map == MapType::None || !EnumValid<MapType>(int(map))) return {};
    return WithSpawnPads(Make(map));
}

}  // namespace game

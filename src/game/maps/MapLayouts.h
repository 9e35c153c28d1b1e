#pragma once
/// The layouts of every playable map and of the lobby stage. Each is made by
/// code, deterministically (the same layout every call).
#include "game/maps/MapLayout.h"

namespace game {

/// The layout of a playable map; an empty layout (type None, no boxes) for None
/// or a value out of range.
MapLayout BuildMapLayout(MapType map);

/// The lobby stage shown behind the menus: a small platform, props and the
/// spots where the nextbot faces stand (MapLayout::noLootVolumes unused).
struct LobbyLayout {
    MapLayout stage;
    std::vector<MapPoint> faceSpots;  ///< where the picture faces stand
    engine::Vector3 cameraPosition{0};
    engine::Vector3 cameraTarget{0};
    float cameraFieldOfView = 50.0f;
};
LobbyLayout BuildLobbyLayout();

// One function per map, in their own files under maps/.
MapLayout MakeLabyrinth();
MapLayout MakeBigCity(bool mission);
MapLayout MakeDeDust2();
MapLayout MakeLloydminster(bool mission);
MapLayout MakeBackrooms();
MapLayout MakeDeathmatch();
MapLayout MakeSandbox();
MapLayout MakeSandboxLonegrass();
MapLayout MakeConstruct();
MapLayout MakeHotel();

}  // namespace game

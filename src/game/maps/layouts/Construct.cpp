// "Rebar Heights": a building site: a four-storey concrete frame with stairs
// and a ramp between floors, scaffolding, a tower crane, containers and sand.
#include <array>

#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;
using engine::Vector4;

MapLayout MakeConstruct() {
    MapLayout L;
    L.type = MapType::Construct;
    L.title = "Rebar Heights";
    L.gameType = GameType::Normal;
    L.experimentalHumanMoves = true;
    AddStandardAgents(L);
    LayoutKit k(L);
    const auto dirt = k.Material("Dirt", "Textures/Surfaces/Dirt", Color::Bytes(140, 110, 80), 0.15f);
    const auto slab = k.Material("Slab", "Textures/Surfaces/Concrete", Color::Bytes(175, 175, 170), 0.2f);
    const auto column = k.Material("Column", "Textures/Surfaces/Concrete", Color::Bytes(150, 150, 150), 0.3f);
    const auto steel = k.Material("Scaffold", "Textures/Surfaces/Metal", Color::Bytes(80, 120, 180), 0.5f);
    const auto crane = k.Material("Crane", "Textures/Surfaces/Metal", Color::Bytes(240, 190, 40), 0.4f);
    const auto boxA = k.Material("ContainerA", "Textures/Surfaces/Container", Color::Bytes(200, 80, 50), 0.3f);
    const auto boxB = k.Material("ContainerB", "Textures/Surfaces/Container", Color::Bytes(60, 130, 110), 0.3f);
    const auto sand = k.Material("SandPile", "Textures/Surfaces/Sand", Color::Bytes(210, 180, 120), 0.3f);
    const auto fence = k.Material("Hoarding", "Textures/Surfaces/Metal", Color::Bytes(230, 230, 225), 0.2f);
    const auto stairs = k.Material("Stairs", "Textures/Surfaces/Concrete", Color::Bytes(160, 155, 145), 0.3f);

    const float half = 55.0f;
    k.Floor(-half, -half, half, half, 0.0f, dirt, Surface::Dirt, NavArea::Loot, 1.0f);
    // The frame: x -20..20, z -12..12, floors every 4 m, a stairwell in the east bay
    // (x 12..20) alternating sides, and a car ramp up to the first floor outside.
    const float x0 = -20, x1 = 20, z0 = -12, z1 = 12, storey = 4.0f;
    k.Floor(x0, z0, x1, z1, 0.3f, slab, Surface::Concrete, NavArea::Loot, 0.3f);
    for (int f = 1; f <= 3; ++f) {
        const float y = f * storey;
        const bool east = f % 2 == 1;  // the flight arriving at this floor
        const Vector4 hole = east ? Vector4{12, -8, 16, 2} : Vector4{16, -2, 20, 8};
        k.FloorWithHoles(x0, z0, x1, z1, y, slab, {hole}, Surface::Concrete, NavArea::Loot, 0.4f);
        // Flight from the floor below up to this one.
        if (east)
            k.Stairs({14, y - storey + (f == 1 ? 0.3f : 0.0f), -8}, 0.0f, 4.0f, 10.0f, storey - (f == 1 ? 0.3f : 0.0f),
                     stairs);
        else
            k.Stairs({18, y - storey, 8}, 180.0f, 4.0f, 10.0f, storey, stairs);
        // Unfinished edge: a low kerb on the north side only.
        k.Prop(0, z1 - 0.2f, {x1 - x0 - 10, 0.6f, 0.3f}, column, Surface::Concrete, y);
    }
    MapBox& roof = k.Floor(x0, z0, x1, z1, 4 * storey, slab, Surface::Concrete, NavArea::NotWalkable, 0.4f);
    roof.roof = true;
    for (float x = x0; x <= x1; x += 8)
        for (float z : {z0, 0.0f, z1})
            for (int f = 0; f < 4; ++f)
                if (!(x > 10 && z == 0.0f))
                    k.Prop(x, z, {0.8f, storey - 0.4f, 0.8f}, column, Surface::Concrete, f * storey + (f == 0 ? 0.3f : 0.0f));
    k.Ramp({-10, 0, -24}, 0.0f, 6.0f, 12.0f, storey, slab);
    k.NoLoot({-10, 2, -18}, {7, 5, 13});
    // Scaffolding along the west face: poles and plank decks, with ladders as steep stairs.
    for (int f = 1; f <= 2; ++f)
        k.Floor(-25, -10, -20, 10, f * storey, steel, Surface::Metal, NavArea::Walkable, 0.2f);
    for (float z = -10; z <= 10; z += 5)
        for (float x : {-25.0f, -21.0f}) k.Prop(x, z, {0.15f, 2 * storey + 1, 0.15f}, steel, Surface::Metal);
    // Tower crane.
    k.Prop(32, 25, {2.0f, 30.0f, 2.0f}, crane, Surface::Metal);
    k.Box({22, 30.5f, 25}, {36.0f, 1.2f, 1.2f}, crane, Surface::Metal, NavArea::NotWalkable);
    k.Prop(32, 25, {6.0f, 1.0f, 6.0f}, column, Surface::Concrete);
    // Containers, some stacked; sand piles; hoarding round the site.
    for (auto [x, z, yaw, lvl] : {std::array<float, 4>{-35, 35, 0, 0}, {-35, 35, 0, 1}, {-25, 38, 90, 0},
                                  {35, -30, 15, 0}, {40, -38, 0, 0}, {-40, -30, 90, 0}, {-40, -30, 90, 1}})
        k.Prop(x, z, {2.5f, 2.6f, 6.0f}, lvl > 0 ? boxB : boxA, Surface::Metal, lvl * 2.6f, yaw);
    for (auto [x, z, s] : {std::array<float, 3>{10, 35, 6}, {20, 40, 4}, {-10, 42, 5}}) {
        MapBox& p = k.Box({x, 0, z}, {s, s * 0.8f, s}, sand, Surface::Dirt, NavArea::NotWalkable);
        p.euler = {45.0f, 30.0f, 0.0f};
    }
    for (float e : {-1.0f, 1.0f}) {
        k.Wall(-half, e * half, half, e * half, 3.0f, 0.4f, fence, 0.0f, Surface::Metal);
        k.Wall(e * half, -half, e * half, half, 3.0f, 0.4f, fence, 0.0f, Surface::Metal);
    }

    L.playerSpawn = {{0, 0.05f, -35}, 0.0f};
    L.nextbotSpawn = {{0, 8.05f, 0}, 180.0f};
    L.playersSpawnCenter = {0, 4, 0};
    L.spawnerRadius = 45.0f;
    L.lootManagerPosition = {0, 4, 0};
    L.humansZone = {{0, 1.0f, -38}, {60.0f, 1.0f, 16.0f}};
    L.nextbotsZone = {{0, 1.0f, 38}, {60.0f, 1.0f, 16.0f}};
    L.spectatingCamera = {{-45, 40.0f, -60}, 35.0f};
    L.spectatingPitch = 30.0f;
    L.nextbotsAgentType = 1;
    L.lighting.sunDirection = {0.4f, -0.7f, 0.55f};
    L.lighting.sunColor = Color::Bytes(255, 240, 215);
    L.lighting.ambient = Color::Bytes(125, 125, 130);
    L.lighting.skyTop = Color::Bytes(120, 160, 210);
    L.lighting.skyHorizon = Color::Bytes(215, 215, 210);
    L.lighting.fogColor = Color::Bytes(205, 200, 190);
    L.lighting.fogStart = 50.0f;
    L.lighting.fogEnd = 190.0f;
    return L;
}

}  // namespace game

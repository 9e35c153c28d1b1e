// "Yellow Hours": endless damp yellow rooms under humming ceiling panels.
#include <array>

#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;

// Lays out a 12 by 12 grid of 8 m cells, 96 m across, under one low ceiling. The grid loop draws
// walls, pillars and light panels from a fixed seed, so the maze is the same on each call; adding,
// removing or reordering a random draw changes everything generated after it.
MapLayout MakeBackrooms() {
    MapLayout L;
    L.type = MapType::Backrooms;
    L.title = "Yellow Hours";
    L.gameType = GameType::Normal;
    AddStandardAgents(L);
    LayoutKit k(L);
    const auto carpet = k.Material("Carpet", "Textures/Surfaces/Carpet", Color::Bytes(128, 104, 52), 0.4f);
    const auto paper = k.Material("Wallpaper", "Textures/Surfaces/Wallpaper", Color::Bytes(225, 205, 120), 0.5f);
    const auto ceiling = k.Material("Ceiling", "Textures/Surfaces/CeilingTiles", Color::Bytes(238, 232, 205), 0.5f);
    const auto panel = k.Material("Panel", "Textures/Surfaces/Lamp", Color::Bytes(255, 250, 215), 1.0f, true);

    constexpr int N = 12;
    constexpr float cell = 8.0f, half = N * cell * 0.5f, h = 3.2f, t = 0.3f;
    k.Floor(-half, -half, half, half, 0.0f, carpet, Surface::Dirt, NavArea::Loot, 0.5f);
    // The ceiling is solid for headroom and shadows; navigation must never walk on it.
    MapBox& roof = k.Block({-half, h, -half}, {half, h + 0.3f, half}, ceiling, Surface::Concrete, NavArea::NotWalkable);
    roof.roof = true;

    LayoutRandom rnd(404);
    // Each cell side is a wall with one or two doorways, an open arch, or nothing.
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x) {
            const float x0 = -half + x * cell, z0 = -half + z * cell;
            for (int side = 0; side < 2; ++side) {
                // A cell makes only its +x and +z sides, so a wall shared by two cells is built
                // once. The last column and row skip their outer side because the thicker
                // perimeter walls below stand there.
                if ((side == 0 && x == N - 1) || (side == 1 && z == N - 1)) continue;
                const float ax = side == 0 ? x0 + cell : x0, az = side == 0 ? z0 : z0 + cell;
                const float bx = x0 + cell, bz = z0 + cell;
                // Values 0 to 2 leave the side open, 3 to 6 give one doorway, 7 and 8 give two,
                // and 9 gives a solid wall.
                const int kind = rnd.Range(0, 10);
                if (kind < 3) continue;  // open
                if (kind < 7) {
                    // The doorway centre is measured from the wall's first end. At the extremes,
                    // 2.0 and 6.0, a 2.4 m opening still leaves 0.8 m of wall at the corner.
                    k.WallWithDoors(ax, az, bx, bz, h, t, paper, {rnd.Range(2.0f, 6.0f)}, 2.4f, 2.85f, 0.0f,
                                    Surface::Concrete);
                } else if (kind < 9) {
                    // The openings span 0.6 to 3.0 and 5.0 to 7.4, leaving 2 m of wall between
                    // them.
                    k.WallWithDoors(ax, az, bx, bz, h, t, paper, {1.8f, 6.2f}, 2.4f, 2.85f, 0.0f, Surface::Concrete);
                } else {
                    k.Wall(ax, az, bx, bz, h, t, paper);  // solid: the odd dead end
                }
            }
            // Pillars in some rooms, panels in most.
            if (rnd.Chance(0.2f)) k.Prop(x0 + cell * 0.5f, z0 + cell * 0.5f, {0.8f, h, 0.8f}, paper, Surface::Concrete);
            if (rnd.Chance(0.85f)) {
                // The two panels hang flush under the ceiling, from h - 0.1 to h. Each starts 0.9
                // m from the cell centre, clear of a pillar that reaches only 0.4 m.
                MapBox& p = k.Box({x0 + cell * 0.5f + 1.5f, h - 0.05f, z0 + cell * 0.5f}, {1.2f, 0.1f, 0.6f}, panel,
                                  Surface::Metal, NavArea::None);
                p.collider = false;
                MapBox& q = k.Box({x0 + cell * 0.5f - 1.5f, h - 0.05f, z0 + cell * 0.5f}, {1.2f, 0.1f, 0.6f}, panel,
                                  Surface::Metal, NavArea::None);
                q.collider = false;
            }
        }
    for (auto [x0, z0, x1, z1] : {std::array<float, 4>{-half, -half, half, -half}, {half, -half, half, half},
                                  {half, half, -half, half}, {-half, half, -half, -half}})
        k.Wall(x0, z0, x1, z1, h, t * 2, paper);

    // The player starts at 4, 4 and the bot in the first corner cell at -44, -44. Both are cell
    // centres, where pillars also go, so check the spawns after changing the seed or the draws.
    L.playerSpawn = {{cell * 0.5f, 0.05f, cell * 0.5f}, 0.0f};
    L.nextbotSpawn = {{-half + cell * 0.5f, 0.05f, -half + cell * 0.5f}, 45.0f};
    L.playersSpawnCenter = {0, 0, 0};
    L.spawnerRadius = 50.0f;
    L.lootManagerPosition = {0, 0, 0};
    // Taken as centre and size, the zones cover x -43.2 to -4.8 and 4.8 to 43.2, so they never
    // overlap.
    L.humansZone = {{-half * 0.5f, 1.0f, 0}, {half * 0.8f, 1.0f, half * 1.6f}};
    L.nextbotsZone = {{half * 0.5f, 1.0f, 0}, {half * 0.8f, 1.0f, half * 1.6f}};
    // The ceiling hides everything from above: the overview camera sits just under it.
    L.spectatingCamera = {{-half + 2.0f, h - 0.4f, -half + 2.0f}, 45.0f};
    L.spectatingPitch = 8.0f;
    L.nextbotsAgentType = 1;
    L.lighting.sunDirection = {0.0f, -1.0f, 0.0f};
    L.lighting.sunColor = Color::Bytes(255, 245, 200);
    L.lighting.sunIntensity = 0.55f;
    L.lighting.ambient = Color::Bytes(190, 175, 110);
    L.lighting.skyTop = Color::Bytes(200, 185, 120);
    L.lighting.skyHorizon = Color::Bytes(200, 185, 120);
    L.lighting.fogColor = Color::Bytes(205, 190, 125);
    L.lighting.fogStart = 8.0f;
    L.lighting.fogEnd = 48.0f;
    return L;
}

}  // namespace game

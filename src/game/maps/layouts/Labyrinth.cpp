// "Thornwall Maze": a walled stone maze at dusk with a lit plaza in its heart.
#include <vector>

#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;

// Builds the maze map and returns it as a filled-in MapLayout. A depth-first walk carves a route
// to each cell of a 16 by 16 grid, a second pass opens extra gaps, and only then are the standing
// walls turned into boxes. The same wall flags later pick the spawn yaws, so the carving must be
// finished first. One seeded generator feeds both passes: adding, dropping or reordering a draw
// changes the maze from that point on.
MapLayout MakeLabyrinth() {
    MapLayout L;
    L.type = MapType::Labyrinth;
    L.title = "Thornwall Maze";
    L.gameType = GameType::Normal;
    AddStandardAgents(L);
    LayoutKit k(L);
    const auto ground = k.Material("Ground", "Textures/Surfaces/Dirt", Color::Bytes(128, 112, 84), 0.2f);
    const auto wall = k.Material("Wall", "Textures/Surfaces/Stone", Color::Bytes(150, 150, 165), 0.25f);
    const auto moss = k.Material("WallTop", "Textures/Surfaces/Hedge", Color::Bytes(70, 120, 60), 0.5f);
    const auto plaza = k.Material("Plaza", "Textures/Surfaces/Tiles", Color::Bytes(190, 170, 140), 0.25f);
    const auto lamp = k.Material("Lamp", "Textures/Surfaces/Lamp", Color::Bytes(255, 210, 120), 1.0f, true);

    constexpr int N = 16;         // cells per side
    constexpr float cell = 6.0f;  // metres
    constexpr float half = N * cell * 0.5f;
    constexpr float height = 4.0f, thick = 0.8f;
    k.Floor(-half - 4, -half - 4, half + 4, half + 4, 0.0f, ground, Surface::Dirt, NavArea::Loot, 1.0f);

    // Depth-first maze over the cells; east[i] / north[i] say the wall on that side still stands.
    std::vector<bool> east(N * N, true), north(N * N, true), seen(N * N, false);
    // Cells are numbered row by row, so (15, 0) is 15 and (0, 1) is 16. Nothing checks the range:
    // callers must keep both coordinates in 0..N-1.
    auto id = [](int x, int z) { return z * N + x; };
    const int c0 = N / 2 - 1, c1 = N / 2 + 1;  // the open plaza: cells c0..c1 both ways
    auto inPlaza = [&](int x, int z) { return x >= c0 && x <= c1 && z >= c0 && z <= c1; };
    LayoutRandom rnd(1701);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = true;
    while (!stack.empty()) {
        auto [x, z] = stack.back();
        int options[4], n = 0;
        const int dx[4] = {1, -1, 0, 0}, dz[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; ++d) {
            const int nx = x + dx[d], nz = z + dz[d];
            if (nx >= 0 && nz >= 0 && nx < N && nz < N && !seen[id(nx, nz)]) options[n++] = d;
        }
        // Dead end: back up to the previous cell. Each cell is pushed once and popped once, so the
        // stack runs empty only when the whole grid has been reached.
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        // n is at least 1 here, and the index must stay below n, since the rest of options is
        // unset.
        const int d = options[rnd.Range(0, n)];
        const int nx = x + dx[d], nz = z + dz[d];
        if (d == 0) east[id(x, z)] = false;
        // A wall between two cells is stored once, on its western or southern cell. Stepping west
        // from (3, 2) to (2, 2) therefore clears the east flag of (2, 2), index 34.
        if (d == 1) east[id(nx, nz)] = false;
        if (d == 2) north[id(x, z)] = false;
        if (d == 3) north[id(nx, nz)] = false;
        seen[id(nx, nz)] = true;
        stack.push_back({nx, nz});
    }
    // Loops make chases: knock out a share of the remaining walls, and clear the plaza.
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x) {
            // Removing walls can only add routes, so the maze stays connected.
            if (rnd.Chance(0.14f)) east[id(x, z)] = false;
            if (rnd.Chance(0.14f)) north[id(x, z)] = false;
            // Stops short of c1, so only walls between two plaza cells (7 to 9) go; the plaza's
            // outer sides keep what the maze gave them.
            if (inPlaza(x, z) && x < c1) east[id(x, z)] = false;
            if (inPlaza(x, z) && z < c1) north[id(x, z)] = false;
        }
    auto wallPiece = [&](float x0, float z0, float x1, float z1) {
        k.Wall(x0, z0, x1, z1, height, thick, wall);
        MapBox& top = k.Wall(x0, z0, x1, z1, 0.3f, thick + 0.2f, moss, height);
        top.collider = false;
        top.area = NavArea::None;
    };
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x) {
            const float wx = -half + x * cell, wz = -half + z * cell;
            // The last column's east side and the last row's north side are left to the outer
            // ring, whatever their flags say.
            if (x < N - 1 && east[id(x, z)]) wallPiece(wx + cell, wz, wx + cell, wz + cell);
            if (z < N - 1 && north[id(x, z)]) wallPiece(wx, wz + cell, wx + cell, wz + cell);
        }
    // Outer ring, taller.
    for (auto [x0, z0, x1, z1] : {std::array<float, 4>{-half, -half, half, -half}, {half, -half, half, half},
                                  {half, half, -half, half}, {-half, half, -half, -half}})
        k.Wall(x0, z0, x1, z1, height + 2.0f, thick * 1.5f, wall);

    // The plaza: a tiled square, a low monolith and four lamp posts.
    const float p0 = -half + c0 * cell, p1 = -half + (c1 + 1) * cell;
    k.Floor(p0 + 0.5f, p0 + 0.5f, p1 - 0.5f, p1 - 0.5f, 0.05f, plaza, Surface::Concrete, NavArea::Loot, 0.1f);
    k.Prop(0, 0, {2.0f, 5.0f, 2.0f}, wall, Surface::Concrete);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const float px = sx * (p1 - p0) * 0.38f, pz = sz * (p1 - p0) * 0.38f;
            k.Prop(px, pz, {0.3f, 3.2f, 0.3f}, wall, Surface::Metal);
            MapBox& l = k.Box({px, 3.4f, pz}, {0.6f, 0.5f, 0.6f}, lamp, Surface::Metal, NavArea::None);
            l.collider = false;
        }
    k.NoLoot({0, 2.5f, 0}, {4.0f, 6.0f, 4.0f});

    const float corner = -half + cell * 0.5f;
    // Face down the open side of the corner cells.
    L.playerSpawn = {{corner, 0.05f, corner}, north[id(0, 0)] ? 90.0f : 0.0f};
    // A corner cell has two inner sides, and the carving opened at least one. If the wall south of
    // cell (15, 15) stands, the west side must be open, hence 270; otherwise the bot faces south
    // at 180.
    L.nextbotSpawn = {{-corner, 0.05f, -corner}, north[id(N - 1, N - 2)] ? 270.0f : 180.0f};
    L.playersSpawnCenter = {0, 0, 0};
    L.spawnerRadius = 55.0f;
    L.lootManagerPosition = {0, 0, 0};
    L.humansZone = {{-half * 0.5f, 1.0f, -half * 0.5f}, {half * 0.8f, 1.0f, half * 0.8f}};
    L.nextbotsZone = {{half * 0.5f, 1.0f, half * 0.5f}, {half * 0.8f, 1.0f, half * 0.8f}};
    L.spectatingCamera = {{0, 70.0f, -half - 30.0f}, 0.0f};
    L.spectatingPitch = 55.0f;
    L.nextbotsAgentType = 1;
    L.lighting.sunDirection = {0.5f, -0.7f, 0.4f};
    L.lighting.sunColor = Color::Bytes(255, 170, 120);
    L.lighting.sunIntensity = 0.9f;
    L.lighting.ambient = Color::Bytes(90, 80, 120);
    L.lighting.skyTop = Color::Bytes(40, 30, 90);
    L.lighting.skyHorizon = Color::Bytes(230, 120, 110);
    L.lighting.fogColor = Color::Bytes(150, 100, 120);
    L.lighting.fogStart = 25.0f;
    L.lighting.fogEnd = 120.0f;
    return L;
}

}  // namespace game

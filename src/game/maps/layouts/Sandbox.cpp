// "Blueprint Flats": a wide flat test ground with a few ramps, steps and
// platforms to build on. "Lonegrass Downs": rolling open grassland with one
// old tree on its hill.
#include <cmath>

#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {
void SandboxCommon(MapLayout& L, float half) {
    L.gameType = GameType::Sandbox;
    L.playersSpawnCenter = {0, 0, 0};
    L.spawnerRadius = 50.0f;
    L.lootManagerPosition = {0, 0, 0};
    L.humansZone = {{0, 1.0f, -30}, {60.0f, 1.0f, 20.0f}};
    L.nextbotsZone = {{0, 1.0f, 30}, {60.0f, 1.0f, 20.0f}};
    L.spectatingCamera = {{0, half * 0.6f, -half * 0.9f}, 0.0f};
    L.spectatingPitch = 35.0f;
    L.nextbotsAgentType = 1;
}
}  // namespace

MapLayout MakeSandbox() {
    MapLayout L;
    L.type = MapType::Sandbox;
    L.title = "Blueprint Flats";
    AddStandardAgents(L);
    LayoutKit k(L);
    const auto grid = k.Material("Grid", "Textures/Surfaces/Grid", Color::Bytes(120, 150, 190), 0.25f);
    const auto orange = k.Material("Orange", "Textures/Surfaces/Grid", Color::Bytes(240, 150, 60), 0.5f);
    const auto white = k.Material("White", "Textures/Surfaces/Grid", Color::Bytes(225, 225, 230), 0.5f);
    const auto green = k.Material("Green", "Textures/Surfaces/Grid", Color::Bytes(110, 200, 120), 0.5f);
    const float half = 100.0f;
    k.Floor(-half, -half, half, half, 0.0f, grid, Surface::Concrete, NavArea::Loot, 1.0f);
    for (float e : {-1.0f, 1.0f}) {
        k.Wall(-half, e * half, half, e * half, 4.0f, 1.0f, white);
        k.Wall(e * half, -half, e * half, half, 4.0f, 1.0f, white);
    }
    // A row of ramps of growing steepness, a stepped pyramid and a tower with stairs.
    for (int i = 0; i < 4; ++i) k.Ramp({-60.0f + i * 10.0f, 0, 30}, 0.0f, 6.0f, 10.0f, 1.5f + i * 1.2f, orange);
    for (int i = 0; i < 4; ++i) {
        const float s = 24.0f - i * 6.0f;
        k.Block({40 - s * 0.5f, i * 1.0f, -40 - s * 0.5f}, {40 + s * 0.5f, (i + 1) * 1.0f, -40 + s * 0.5f}, white,
                Surface::Concrete, NavArea::Walkable);
    }
    k.Block({50, 0, 30}, {62, 6.0f, 42}, green, Surface::Concrete, NavArea::Loot);
    k.Stairs({56, 0, 18}, 0.0f, 4.0f, 12.0f, 6.0f, white);
    for (int i = 0; i < 6; ++i) k.Prop(-40.0f + i * 4.0f, -40, {2.0f, 2.0f + i * 0.5f, 2.0f}, orange, Surface::Metal);
    L.playerSpawn = {{0, 0.05f, -10}, 0.0f};
    L.nextbotSpawn = {{0, 0.05f, 20}, 180.0f};
    for (int i = 0; i < 4; ++i) k.ShootingProp(PropKind::Target, -6.0f + i * 4.0f, 8.0f);
    for (int i = 0; i < 3; ++i) k.ShootingProp(PropKind::ExplosiveBarrel, 12.0f + i * 0.8f, -4.0f + (i % 2) * 0.7f);
    k.ShootingProp(PropKind::GasTank, -12.0f, -4.0f);
    SandboxCommon(L, half);
    L.lighting.sunDirection = {-0.3f, -0.8f, 0.5f};
    L.lighting.ambient = Color::Bytes(130, 135, 150);
    L.lighting.skyTop = Color::Bytes(80, 150, 235);
    L.lighting.skyHorizon = Color::Bytes(210, 230, 250);
    L.lighting.fogColor = Color::Bytes(210, 230, 250);
    L.lighting.fogStart = 90.0f;
    L.lighting.fogEnd = 300.0f;
    return L;
}

namespace {

/// What the downs are remembered by: an old windmill on the north hill with its sails turned
/// toward the path, a ring of standing stones on the west hill, a pond with reeds; fences
/// along the path, hay bales, bushes, wildflowers of three colours, and cloud shadows that
/// break up the grass.
void LonegrassDressing(LayoutKit& k) {
    const auto stone = k.Material("Standing", "Textures/Surfaces/Stone", Color::Bytes(120, 118, 112), 0.3f);
    const auto plank = k.Material("Plank", "Textures/Surfaces/Wood", Color::Bytes(150, 110, 70), 0.4f);
    const auto whitewash = k.Material("Whitewash", "Textures/Surfaces/Siding", Color::Bytes(230, 225, 210), 0.3f);
    const auto roof = k.Material("MillRoof", "Textures/Surfaces/Shingles", Color::Bytes(150, 60, 45), 0.3f);
    const auto sail = k.Material("Sail", "Textures/Surfaces/Cloth", Color::Bytes(235, 230, 215), 0.5f);
    const auto water = k.Material("Pond", "Textures/Surfaces/Water", Color::Bytes(70, 130, 170), 0.2f, true);
    const auto reed = k.Material("Reed", "Textures/Surfaces/Hedge", Color::Bytes(90, 120, 50), 0.5f);
    const auto hay = k.Material("Hay", "Textures/Surfaces/Sand", Color::Bytes(215, 180, 90), 0.4f);
    const auto bush = k.Material("Bush", "Textures/Surfaces/Hedge", Color::Bytes(55, 105, 45), 0.3f);
    const auto shadow = k.Material("CloudShadow", "Textures/Surfaces/Grass", Color::Bytes(70, 120, 60), 0.15f);
    const uint16_t blooms[3] = {k.Material("Poppies", "Textures/Surfaces/Grass", Color::Bytes(215, 70, 60), 0.5f),
                                k.Material("Heather", "Textures/Surfaces/Grass", Color::Bytes(170, 110, 200), 0.5f),
                                k.Material("Daisies", "Textures/Surfaces/Grass", Color::Bytes(240, 240, 230), 0.5f)};
    auto drawn = [&](Vector3 c, Vector3 size, uint16_t m, Vector3 euler = Vector3(0)) -> MapBox& {
        MapBox& b = k.Box(c, size, m, Surface::Dirt, NavArea::None);
        b.collider = false;
        b.euler = euler;
        return b;
    };

    // The windmill on the north hill (top at 2.5 m): a whitewashed tower, a red cap and four sails.
    const float mx = -40.0f, mz = 60.0f, base = 2.5f;
    k.Block({mx - 3.0f, base, mz - 3.0f}, {mx + 3.0f, base + 4.0f, mz + 3.0f}, whitewash, Surface::Concrete, NavArea::NotWalkable);
    k.Prop(mx, mz, {4.6f, 5.0f, 4.6f}, whitewash, Surface::Concrete, base + 4.0f);
    MapBox& cap = drawn({mx, base + 10.2f, mz}, {5.4f, 2.4f, 5.4f}, roof);
    cap.collider = true;
    drawn({mx, base + 1.4f, mz - 3.02f}, {1.4f, 2.8f, 0.06f}, plank);  // the door
    const Vector3 hub(mx, base + 9.0f, mz - 2.9f);
    drawn(hub, {0.8f, 0.8f, 0.8f}, plank);
    for (int i = 0; i < 4; ++i) {
        const float a = 20.0f + i * 90.0f, rad = a * engine::Mathf::Deg2Rad;
        const Vector3 dir(std::cos(rad), std::sin(rad), 0);
        drawn(hub + dir * 3.6f + Vector3(0, 0, -0.3f), {7.0f, 0.25f, 0.2f}, plank, {0, 0, a});   // the arm
        drawn(hub + dir * 4.0f + Vector3(0, 0, -0.42f), {5.6f, 1.5f, 0.06f}, sail, {0, 0, a});  // its sail
    }

    // The standing stones on the west hill (top at 3.5 m), two of them capped by a lintel.
    const float sx = -55.0f, sz = -35.0f, top = 3.5f;
    for (int i = 0; i < 9; ++i) {
        const float a = i * engine::Mathf::PI * 2.0f / 9.0f;
        const float height = i < 2 ? 4.0f : 3.2f + (i % 3) * 0.5f;
        k.Prop(sx + std::cos(a) * 8.0f, sz + std::sin(a) * 8.0f, {1.2f, height, 0.7f}, stone, Surface::Concrete, top,
               -a * engine::Mathf::Rad2Deg + 90.0f);
    }
    // The lintel over the first two stones, along the ring between them (at 20 degrees).
    k.Prop(sx + 8.0f * std::cos(0.349f), sz + 8.0f * std::sin(0.349f), {6.4f, 0.7f, 0.8f}, stone, Surface::Concrete,
           top + 4.0f, 70.0f);
    k.Prop(sx, sz, {2.2f, 0.9f, 1.2f}, stone, Surface::Concrete, top);  // the altar stone

    // A pond east of the path with reeds on its banks.
    const float px = 30.0f, pz = -40.0f;
    drawn({px, 0.04f, pz}, {16.0f, 0.04f, 11.0f}, water, {0, 15.0f, 0});
    drawn({px, 0.02f, pz}, {18.0f, 0.03f, 13.0f}, k.Material("Mud", "Textures/Surfaces/Dirt", Color::Bytes(95, 80, 55), 0.3f), {0, 15.0f, 0});
    LayoutRandom rnd(81);
    for (int i = 0; i < 14; ++i) {
        const float a = rnd.Range(0.0f, 6.28f);
        drawn({px + std::cos(a) * 8.5f, 0.6f, pz + std::sin(a) * 6.0f}, {0.25f, 1.2f, 0.25f}, reed, {0, 0, rnd.Range(-8.0f, 8.0f)});
    }

    // Fences along stretches of the path (it runs east-west, turned by 12 degrees).
    const float pathYaw = 12.0f * engine::Mathf::Deg2Rad;
    const Vector3 along(std::cos(pathYaw), 0, -std::sin(pathYaw)), across(std::sin(pathYaw), 0, std::cos(pathYaw));
    for (float t : {-90.0f, -70.0f, 40.0f, 62.0f, 84.0f})
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 c = along * t + across * (side * 4.5f);
            for (int p = 0; p < 4; ++p) drawn(c + along * (p * 3.0f - 4.5f) + Vector3(0, 0.6f, 0), {0.2f, 1.2f, 0.2f}, plank);
            for (float y : {0.5f, 0.95f}) drawn(c + Vector3(0, y, 0), {9.2f, 0.14f, 0.08f}, plank, {0, 12.0f, 0});
        }
    // Hay bales by the windmill and in the open, bushes scattered, flowers in three colours.
    for (int i = 0; i < 6; ++i) {
        const float x = (i < 3 ? -26.0f : 14.0f) + (i % 3) * 2.2f, z = i < 3 ? 40.0f : 18.0f;
        k.Prop(x, z, {1.8f, 1.2f, 1.2f}, hay, Surface::Dirt, 0.0f, rnd.Range(-20.0f, 20.0f));
    }
    for (int i = 0; i < 18; ++i) {
        const float x = rnd.Range(-100.0f, 100.0f), z = rnd.Range(-100.0f, 100.0f);
        if (std::abs(x) < 12.0f && std::abs(z + 6.0f) < 24.0f) continue;  // the spawn meadow stays open
        // One draw per statement: a call's arguments come in no fixed order, and the map
        // must be the same whatever the compiler.
        const float yaw = rnd.Range(0.0f, 90.0f);
        drawn({x, 0.7f, z}, {rnd.Range(1.6f, 3.0f), 1.4f, rnd.Range(1.4f, 2.6f)}, bush, {0, yaw, 0});
    }
    for (int i = 0; i < 18; ++i) {
        const float yaw = rnd.Range(0.0f, 90.0f);
        const Vector3 size{rnd.Range(2.0f, 5.0f), 0.05f, rnd.Range(1.5f, 4.0f)};
        drawn({rnd.Range(-95.0f, 95.0f), 0.035f + i * 0.0005f, rnd.Range(-95.0f, 95.0f)}, size, blooms[i % 3], {0, yaw, 0});
    }
    for (int i = 0; i < 7; ++i) {
        const float yaw = rnd.Range(0.0f, 90.0f);
        const Vector3 size{rnd.Range(18.0f, 34.0f), 0.02f, rnd.Range(12.0f, 26.0f)};
        drawn({rnd.Range(-90.0f, 90.0f), 0.015f + i * 0.001f, rnd.Range(-90.0f, 90.0f)}, size, shadow, {0, yaw, 0});
    }
}

}  // namespace

MapLayout MakeSandboxLonegrass() {
    MapLayout L;
    L.type = MapType::SandboxLonegrass;
    L.title = "Lonegrass Downs";
    AddStandardAgents(L);
    LayoutKit k(L);
    const auto grass = k.Material("Grass", "Textures/Surfaces/Grass", Color::Bytes(110, 170, 80), 0.15f);
    const auto hill = k.Material("Hill", "Textures/Surfaces/Grass", Color::Bytes(95, 155, 70), 0.15f);
    const auto path = k.Material("Path", "Textures/Surfaces/Dirt", Color::Bytes(165, 135, 95), 0.25f);
    const auto rock = k.Material("Rock", "Textures/Surfaces/Stone", Color::Bytes(140, 140, 135), 0.3f);
    const auto trunk = k.Material("Trunk", "Textures/Surfaces/Wood", Color::Bytes(100, 70, 45), 0.4f);
    const auto leaves = k.Material("Leaves", "Textures/Surfaces/Hedge", Color::Bytes(70, 130, 50), 0.3f);
    const auto flowers = k.Material("Flowers", "Textures/Surfaces/Grass", Color::Bytes(220, 200, 90), 0.5f);
    const float half = 120.0f;
    k.Floor(-half, -half, half, half, 0.0f, grass, Surface::Dirt, NavArea::Loot, 1.0f);
    // Gentle hills: a plateau with four slopes each.
    struct Hill { float x, z, w, h; };
    for (const Hill& h : {Hill{50, 40, 30, 5.0f}, Hill{-55, -35, 26, 3.5f}, Hill{-40, 60, 20, 2.5f}}) {
        k.Block({h.x - h.w * 0.5f, 0, h.z - h.w * 0.5f}, {h.x + h.w * 0.5f, h.h, h.z + h.w * 0.5f}, hill, Surface::Dirt,
                NavArea::Loot);
        const float run = h.h / std::tan(14.0f * engine::Mathf::Deg2Rad);
        k.Ramp({h.x, 0, h.z - h.w * 0.5f - run}, 0.0f, h.w, run, h.h, hill, Surface::Dirt).area = NavArea::Loot;
        k.Ramp({h.x, 0, h.z + h.w * 0.5f + run}, 180.0f, h.w, run, h.h, hill, Surface::Dirt).area = NavArea::Loot;
        k.Ramp({h.x - h.w * 0.5f - run, 0, h.z}, 90.0f, h.w, run, h.h, hill, Surface::Dirt).area = NavArea::Loot;
        k.Ramp({h.x + h.w * 0.5f + run, 0, h.z}, 270.0f, h.w, run, h.h, hill, Surface::Dirt).area = NavArea::Loot;
    }
    // The lone tree on the big hill.
    k.Prop(50, 40, {1.4f, 9.0f, 1.4f}, trunk, Surface::Dirt, 5.0f);
    for (int i = 0; i < 3; ++i) {
        MapBox& c = k.Box({50.0f + (i - 1) * 2.5f, 15.0f + (i % 2) * 1.5f, 40.0f + (i - 1) * 1.5f},
                          {8.0f - i, 5.0f, 8.0f - i}, leaves, Surface::Dirt, NavArea::None);
        c.euler.y = 20.0f * i;
        c.collider = false;
    }
    k.Floor(-half, -3, half, 3, 0.03f, path, Surface::Dirt, NavArea::Loot, 0.1f).euler.y = 12.0f;
    LayoutRandom rnd(8);
    for (int i = 0; i < 16; ++i) {
        // One draw per statement (see the meadow above): the same rocks whatever the compiler.
        const float yaw = rnd.Range(0.0f, 90.0f);
        const Vector3 size{rnd.Range(1.0f, 3.5f), rnd.Range(0.6f, 2.0f), rnd.Range(1.0f, 3.0f)};
        const float z = rnd.Range(-100.0f, 100.0f);
        const float x = rnd.Range(-100.0f, 100.0f);
        k.Prop(x, z, size, rock, Surface::Concrete, 0.0f, yaw);
    }
    for (int i = 0; i < 10; ++i) {
        MapBox& f = k.Box({rnd.Range(-90.0f, 90.0f), 0.03f, rnd.Range(-90.0f, 90.0f)}, {6.0f, 0.06f, 4.0f}, flowers,
                          Surface::Dirt, NavArea::None);
        f.collider = false;
    }
    for (float e : {-1.0f, 1.0f}) {
        k.Wall(-half, e * half, half, e * half, 3.0f, 1.0f, rock);
        k.Wall(e * half, -half, e * half, half, 3.0f, 1.0f, rock);
    }
    LonegrassDressing(k);
    L.playerSpawn = {{0, 0.05f, -12}, 20.0f};
    L.nextbotSpawn = {{0, 0.05f, 25}, 180.0f};
    SandboxCommon(L, half);
    L.lighting.sunDirection = {0.5f, -0.6f, -0.3f};
    L.lighting.sunColor = Color::Bytes(255, 240, 210);
    L.lighting.ambient = Color::Bytes(120, 140, 130);
    L.lighting.skyTop = Color::Bytes(100, 160, 230);
    L.lighting.skyHorizon = Color::Bytes(220, 235, 225);
    L.lighting.fogColor = Color::Bytes(200, 225, 215);
    L.lighting.fogStart = 60.0f;
    L.lighting.fogEnd = 260.0f;
    return L;
}

}  // namespace game

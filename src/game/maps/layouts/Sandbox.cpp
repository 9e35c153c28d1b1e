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
    for (int i = 0; i < 16; ++i)
        k.Prop(rnd.Range(-100.0f, 100.0f), rnd.Range(-100.0f, 100.0f),
               {rnd.Range(1.0f, 3.5f), rnd.Range(0.6f, 2.0f), rnd.Range(1.0f, 3.0f)}, rock, Surface::Concrete, 0.0f,
               rnd.Range(0.0f, 90.0f));
    for (int i = 0; i < 10; ++i) {
        MapBox& f = k.Box({rnd.Range(-90.0f, 90.0f), 0.03f, rnd.Range(-90.0f, 90.0f)}, {6.0f, 0.06f, 4.0f}, flowers,
                          Surface::Dirt, NavArea::None);
        f.collider = false;
    }
    for (float e : {-1.0f, 1.0f}) {
        k.Wall(-half, e * half, half, e * half, 3.0f, 1.0f, rock);
        k.Wall(e * half, -half, e * half, half, 3.0f, 1.0f, rock);
    }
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

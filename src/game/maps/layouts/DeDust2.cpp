// "Sunstone Compound": a sun-baked walled compound of sandstone courtyards,
// a raised terrace, a roofed tunnel and a long middle lane.
#include <array>

#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;

// Places everything by hand with no random draws. The middle lane runs along z between two long
// walls, with the terrace to the north-east, the courtyard and tunnel to the west and the spawn
// yard to the south. Many positions repeat the coordinates of a neighbouring piece, so move joined
// pieces together.
MapLayout MakeDeDust2() {
    MapLayout L;
    L.type = MapType::DeDust2;
    L.title = "Sunstone Compound";
    L.gameType = GameType::Normal;
    AddStandardAgents(L);
    LayoutKit k(L);
    const auto sand = k.Material("Sand", "Textures/Surfaces/Sand", Color::Bytes(222, 190, 130), 0.15f);
    const auto stone = k.Material("Sandstone", "Textures/Surfaces/Sandstone", Color::Bytes(215, 175, 115), 0.2f);
    const auto dark = k.Material("Shade", "Textures/Surfaces/Sandstone", Color::Bytes(170, 130, 85), 0.2f);
    const auto tiles = k.Material("Paving", "Textures/Surfaces/Tiles", Color::Bytes(200, 160, 110), 0.3f);
    const auto crate = k.Material("Crate", "Textures/Surfaces/Crate", Color::Bytes(170, 120, 70), 0.6f);
    const auto door = k.Material("Door", "Textures/Surfaces/Wood", Color::Bytes(60, 110, 170), 0.5f);
    const auto cloth = k.Material("Awning", "Textures/Surfaces/Cloth", Color::Bytes(190, 70, 50), 0.5f);
    const auto palm = k.Material("Palm", "Textures/Surfaces/Hedge", Color::Bytes(90, 140, 60), 0.5f);
    const auto trunk = k.Material("Trunk", "Textures/Surfaces/Wood", Color::Bytes(130, 95, 60), 0.5f);

    const float X = 60.0f, Z = 50.0f, H = 7.0f, T = 1.2f;
    k.Floor(-X - 5, -Z - 5, X + 5, Z + 5, 0.0f, sand, Surface::Dirt, NavArea::Loot, 1.0f);
    // Outer walls.
    for (auto [x0, z0, x1, z1] : {std::array<float, 4>{-X, -Z, X, -Z}, {X, -Z, X, Z}, {X, Z, -X, Z}, {-X, Z, -X, -Z}})
        k.Wall(x0, z0, x1, z1, H + 2, T * 2, stone);

    // Middle lane: two long walls with gaps, a double door half way.
    k.WallWithDoors(-8, -38, -8, 40, H, T, stone, {-20.0f + 38.0f, 10.0f + 38.0f, 30.0f + 38.0f}, 5.0f, 4.0f);
    // These openings are offset by 5 m from those in the other wall. At 5 m wide they meet edge to
    // edge at most, so none gives a straight view across the lane.
    k.WallWithDoors(8, -38, 8, 40, H, T, stone, {-25.0f + 38.0f, 5.0f + 38.0f, 25.0f + 38.0f}, 5.0f, 4.0f);
    k.WallWithDoors(-8, 12, 8, 12, H, T, stone, {8.0f}, 5.0f, 4.5f);
    // The leaves are turned 40 degrees in opposite directions and leave a gap of about 1.7 m
    // between them. At 4.3 m they fit under the 4.5 m opening.
    for (float side : {-1.0f, 1.0f}) k.Prop(side * 1.6f, 12.0f, {1.8f, 4.3f, 0.25f}, door, Surface::Dirt, 0.0f, side * 40.0f);

    // Terrace courtyard north-east: raised paving reached by a ramp and stairs.
    k.Wall(8, 20, 40, 20, H, T, stone);
    // The outer edges run 0.6 m into the boundary walls, whose inner faces are at 58.8 and 48.8,
    // so no gap shows.
    k.Block({30, 0, 28}, {X - 0.6f, 2.0f, Z - 0.6f}, tiles, Surface::Concrete, NavArea::Loot);
    // The ramp starts at x 24 and runs 6 m to the terrace edge at x 30. The stairs likewise run
    // from z 22 to the edge at z 28, and both rise the full 2 m.
    k.Ramp({24, 0, 34}, 90.0f, 4.0f, 6.0f, 2.0f, tiles, Surface::Concrete);
    k.Stairs({45, 0, 22}, 0.0f, 6.0f, 6.0f, 2.0f, tiles, Surface::Concrete);
    for (auto [x, z] : {std::array<float, 2>{35, 35}, {38, 35}, {36.5f, 37.5f}, {50, 44}})
        k.Prop(x, z, {2.4f, 2.4f, 2.4f}, crate, Surface::Dirt, 2.0f);
    // Rests on the group of three crates: the terrace at 2.0 plus one crate of 2.4 gives 4.4.
    k.Prop(36.5f, 36.2f, {2.4f, 2.4f, 2.4f}, crate, Surface::Dirt, 4.4f);

    // West courtyard reached through a roofed tunnel from the south.
    k.Wall(-40, -10, -8, -10, H, T, stone);
    k.WallWithDoors(-X, 5, -28, 5, H, T, stone, {20.0f}, 6.0f, 4.0f);
    for (float x : {-46.0f, -40.0f}) k.Wall(x, -38, x, -10, 4.5f, T, dark);
    // The roof sits on top of the 4.5 m walls and reaches their outer faces, since each wall
    // extends 0.6 m either side of its centre line.
    MapBox& roof = k.Block({-46.6f, 4.5f, -38}, {-39.4f, 5.5f, -10}, dark, Surface::Concrete, NavArea::NotWalkable);
    roof.roof = true;
    for (auto [x, z] : {std::array<float, 2>{-30, 25}, {-33, 25}, {-52, 40}, {-20, 40}})
        k.Prop(x, z, {2.4f, 2.4f, 2.4f}, crate, Surface::Dirt);
    k.Tree(-40, 30, 7.0f, trunk, palm);
    k.Tree(20, -30, 7.0f, trunk, palm);
    // South spawn yard with market awnings.
    for (float x : {-25.0f, 20.0f, 40.0f}) {
        for (float dx : {-2.0f, 2.0f}) k.Prop(x + dx, -30, {0.2f, 3.0f, 0.2f}, trunk, Surface::Dirt);
        // The cloth has neither collider nor navigation area, so only its posts get in the way.
        MapBox& a = k.Box({x, 3.1f, -31}, {5.0f, 0.15f, 3.5f}, cloth, Surface::Dirt, NavArea::None);
        a.euler.x = 12.0f;
        a.collider = false;
    }
    k.Wall(14, -20, 40, -20, 3.0f, T, dark);
    k.Prop(48, -8, {2.4f, 2.4f, 6.0f}, crate, Surface::Dirt);

    L.playerSpawn = {{0, 0.05f, -44}, 0.0f};
    k.ShootingProp(PropKind::ExplosiveBarrel, -5.0f, -36.0f);
    k.ShootingProp(PropKind::ExplosiveBarrel, -5.7f, -35.3f);
    k.ShootingProp(PropKind::GasTank, 5.0f, -36.0f);
    // Straight ahead of the player spawn, 16 m up the lane, with the barrels and the tank to
    // either side of the line.
    k.ShootingProp(PropKind::Target, 0.0f, -28.0f);
    L.nextbotSpawn = {{30, 2.05f, 40}, 200.0f};
    L.playersSpawnCenter = {0, 0, 0};
    L.spawnerRadius = 55.0f;
    L.lootManagerPosition = {0, 0, 0};
    L.humansZone = {{0, 1.0f, -40}, {90.0f, 1.0f, 12.0f}};
    L.nextbotsZone = {{-30, 1.0f, 30}, {40.0f, 1.0f, 30.0f}};
    // The camera is outside the south wall, and its 40 degree pitch meets the ground near z -17.5.
    L.spectatingCamera = {{0, 65.0f, -95.0f}, 0.0f};
    L.spectatingPitch = 40.0f;
    L.nextbotsAgentType = 1;
    L.lighting.sunDirection = {0.3f, -0.85f, 0.4f};
    L.lighting.sunColor = Color::Bytes(255, 235, 190);
    L.lighting.sunIntensity = 1.2f;
    L.lighting.ambient = Color::Bytes(150, 130, 110);
    L.lighting.skyTop = Color::Bytes(110, 160, 220);
    L.lighting.skyHorizon = Color::Bytes(240, 220, 180);
    L.lighting.fogColor = Color::Bytes(235, 215, 175);
    L.lighting.fogStart = 70.0f;
    L.lighting.fogEnd = 200.0f;
    return L;
}

}  // namespace game

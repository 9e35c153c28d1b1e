// "Hotel Marigold": three floors of carpeted corridors and numbered rooms with
// open doors, a lobby with a desk, stairwells at both ends.
#include <array>

#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;
using engine::Vector4;

MapLayout MakeHotel() {
    MapLayout L;
    L.type = MapType::Hotel;
    L.title = "Hotel Marigold";
    L.gameType = GameType::Normal;
    L.experimentalHumanMoves = true;
    AddStandardAgents(L);
    LayoutKit k(L);
    const auto carpet = k.Material("Carpet", "Textures/Surfaces/Carpet", Color::Bytes(150, 40, 50), 0.4f);
    const auto roomCarpet = k.Material("RoomCarpet", "Textures/Surfaces/Carpet", Color::Bytes(90, 100, 140), 0.4f);
    const auto paper = k.Material("Wallpaper", "Textures/Surfaces/Wallpaper", Color::Bytes(200, 178, 132), 0.4f);
    const auto outer = k.Material("Facade", "Textures/Surfaces/Brick", Color::Bytes(160, 95, 75), 0.2f);
    const auto marble = k.Material("Marble", "Textures/Surfaces/Tiles", Color::Bytes(225, 225, 215), 0.3f);
    const auto wood = k.Material("Wood", "Textures/Surfaces/Wood", Color::Bytes(120, 75, 45), 0.5f);
    const auto bed = k.Material("Bed", "Textures/Surfaces/Cloth", Color::Bytes(235, 235, 240), 0.6f);
    const auto lawn = k.Material("Lawn", "Textures/Surfaces/Grass", Color::Bytes(90, 150, 70), 0.15f);
    const auto lamp = k.Material("Lamp", "Textures/Surfaces/Lamp", Color::Bytes(255, 225, 160), 1.0f, true);
    const auto stairs = k.Material("Stairs", "Textures/Surfaces/Tiles", Color::Bytes(190, 180, 160), 0.3f);

    k.Floor(-60, -40, 60, 40, 0.0f, lawn, Surface::Dirt, NavArea::Loot, 1.0f);
    // Building x -36..36, z -15..15; stairwells in x -36..-28 and 28..36; floors every 4 m.
    const float X = 36, Z = 15, storey = 4.0f, t = 0.3f;
    for (int f = 0; f < 3; ++f) {
        const float y = f * storey + 0.3f;
        if (f == 0) {
            k.Floor(-X, -Z, X, Z, y, marble, Surface::Concrete, NavArea::Loot, 0.3f);
        } else {
            // Holes over each stairwell's arriving flight (outer lanes reach floor 1, inner lanes floor 2).
            if (f == 1)
                k.FloorWithHoles(-X, -Z, X, Z, y, carpet, {Vector4{-35.7f, -10, -32.3f, 2}, Vector4{32.3f, -2, 35.7f, 10}},
                                 Surface::Dirt, NavArea::Loot, 0.3f);
            else
                k.FloorWithHoles(-X, -Z, X, Z, y, carpet, {Vector4{-31.9f, -10, -28.7f, 2}, Vector4{28.7f, -2, 31.9f, 10}},
                                 Surface::Dirt, NavArea::Loot, 0.3f);
        }
        // Corridor walls (z = ±2.5) with a door per room; rooms 8 m wide between the stairwells.
        if (f > 0) {
            for (float side : {-1.0f, 1.0f}) {
                const float zw = side * 2.5f;
                k.WallWithDoors(-28, zw, 28, zw, storey - 0.3f, t, paper, {4, 12, 20, 28, 36, 44, 52}, 2.4f, 3.0f, y);
                for (float x = -20; x <= 20; x += 8)
                    k.Wall(x, zw, x, side * Z, storey - 0.3f, t, paper, y);
                for (int r = 0; r < 7; ++r) {
                    const float cx = -24 + r * 8.0f, cz = side * 9.0f;
                    k.Floor(cx - 3.8f, cz - 5.8f, cx + 3.8f, cz + 5.8f, y + 0.02f, roomCarpet, Surface::Dirt,
                            NavArea::Loot, 0.02f);
                    k.Prop(cx + 1.5f, side * 12.5f, {3.0f, 0.6f, 3.6f}, bed, Surface::Dirt, y);
                    k.Prop(cx - 2.8f, side * 13.8f, {1.2f, 1.0f, 0.8f}, wood, Surface::Dirt, y);
                    // The door leaf stands open against the wall.
                    MapBox& door = k.Box({cx - 4.0f + 3.0f, y + 1.3f, zw + side * 0.6f}, {0.08f, 2.6f, 1.1f}, wood,
                                         Surface::Dirt, NavArea::NotWalkable);
                    door.center.x = -28 + 4 + r * 8.0f - 1.15f;
                    MapBox& l = k.Box({cx, y + storey - 0.45f, cz}, {1.0f, 0.1f, 1.0f}, lamp, Surface::Metal, NavArea::None);
                    l.collider = false;
                }
            }
        } else {
            // Lobby: an open hall with a desk, pillars and sofas.
            k.Prop(0, 8, {10.0f, 1.1f, 1.5f}, wood, Surface::Dirt, y);
            for (float x : {-16.0f, -8.0f, 8.0f, 16.0f})
                for (float z : {-6.0f, 6.0f}) k.Prop(x, z, {1.0f, storey - 0.3f, 1.0f}, marble, Surface::Concrete, y);
            for (float x : {-20.0f, 20.0f}) k.Prop(x, -10, {4.0f, 0.8f, 1.6f}, bed, Surface::Dirt, y);
        }
        // Stairwell partitions.
        // Their doors open onto the landings, clear of the flights.
        k.WallWithDoors(-28, -Z, -28, Z, storey - 0.3f, t, paper, {Z + 6}, 3.5f, 3.0f, y);
        k.WallWithDoors(28, -Z, 28, Z, storey - 0.3f, t, paper, {Z - 6}, 3.5f, 3.0f, y);
        for (int i = 0; i < 4; ++i) {
            MapBox& l = k.Box({-21.0f + i * 14.0f, y + storey - 0.45f, 0}, {1.4f, 0.1f, 0.6f}, lamp, Surface::Metal,
                              NavArea::None);
            l.collider = false;
        }
    }
    // Plaster ceilings under each slab between the stairwells, pale over the red carpet and the
    // darker wallpaper, so floor, walls and ceiling read apart; drawn only, never in a top view.
    const auto ceiling = k.Material("HotelCeiling", "Textures/Surfaces/CeilingTiles", Color::Bytes(246, 242, 232), 0.5f);
    for (int f = 0; f < 3; ++f) {
        const float under = f < 2 ? (f + 1) * storey : 3 * storey + 0.3f;
        MapBox& c = k.Block({-28, under - 0.02f, -Z + 0.25f}, {28, under - 0.005f, Z - 0.25f}, ceiling, Surface::Concrete,
                            NavArea::None);
        c.collider = false;
        c.roof = true;
    }
    // Switchback flights: the outer lane of each stairwell climbs to floor 1,
    // the inner lane turns back from that landing up to floor 2.
    k.Stairs({-34, 0.3f, -10}, 0.0f, 3.4f, 12.0f, storey, stairs);
    k.Stairs({-30.3f, 0.3f + storey, 2}, 180.0f, 3.2f, 12.0f, storey, stairs);
    k.Stairs({34, 0.3f, 10}, 180.0f, 3.4f, 12.0f, storey, stairs);
    k.Stairs({30.3f, 0.3f + storey, -2}, 0.0f, 3.2f, 12.0f, storey, stairs);
    // Outer walls with the entrance on the south front, and the roof.
    k.WallWithDoors(-X, -Z, X, -Z, 3 * storey + 0.3f, 0.5f, outer, {X}, 5.0f, 3.5f);
    k.Wall(-X, Z, X, Z, 3 * storey + 0.3f, 0.5f, outer);
    k.Wall(-X, -Z, -X, Z, 3 * storey + 0.3f, 0.5f, outer);
    k.Wall(X, -Z, X, Z, 3 * storey + 0.3f, 0.5f, outer);
    MapBox& roof = k.Block({-X - 0.5f, 3 * storey + 0.3f, -Z - 0.5f}, {X + 0.5f, 3 * storey + 0.8f, Z + 0.5f}, outer,
                           Surface::Concrete, NavArea::NotWalkable);
    roof.roof = true;
    k.Prop(0, -Z - 3, {8.0f, 0.2f, 4.0f}, carpet, Surface::Dirt);
    // The front: rows of windows on the upper floors, a canopy and a gold sign over the door.
    const auto windows = k.Material("HotelWindows", "Textures/Surfaces/Windows", Color::Bytes(230, 210, 170), 0.14f);
    const auto gold = k.Material("Sign", "Textures/Surfaces/Lamp", Color::Bytes(255, 200, 70), 1.0f, true);
    for (int f = 1; f < 3; ++f)
        for (float side : {-1.0f, 1.0f}) {
            MapBox& w = k.Box({0, f * storey + 2.0f, side * (Z + 0.3f)}, {2 * X - 4, 2.0f, 0.08f}, windows, Surface::Concrete,
                              NavArea::None);
            w.collider = false;
        }
    MapBox& canopy = k.Box({0, 4.0f, -Z - 2.5f}, {9.0f, 0.3f, 5.0f}, carpet, Surface::Dirt, NavArea::None);
    canopy.collider = false;
    for (float x : {-4.2f, 4.2f}) k.Prop(x, -Z - 4.8f, {0.25f, 3.85f, 0.25f}, gold, Surface::Metal);
    MapBox& sign = k.Box({0, 4.9f, -Z - 0.35f}, {8.0f, 1.2f, 0.15f}, gold, Surface::Metal, NavArea::None);
    sign.collider = false;
    for (float x : {-45.0f, 45.0f})
        for (float z : {-30.0f, 30.0f}) k.Prop(x, z, {3.0f, 1.0f, 3.0f}, marble, Surface::Concrete);
    for (float e : {-1.0f, 1.0f}) {
        k.Wall(-60, e * 40, 60, e * 40, 3.0f, 0.5f, outer);
        k.Wall(e * 60, -40, e * 60, 40, 3.0f, 0.5f, outer);
    }

    L.playerSpawn = {{-6, 0.05f, -32}, 10.0f};
    L.nextbotSpawn = {{0, 8.35f, 0}, 90.0f};
    L.playersSpawnCenter = {0, 4, 0};
    L.spawnerRadius = 40.0f;
    L.lootManagerPosition = {0, 4, 0};
    L.humansZone = {{0, 1.0f, -28}, {90.0f, 1.0f, 14.0f}};
    L.nextbotsZone = {{0, 1.0f, 28}, {90.0f, 1.0f, 14.0f}};
    L.spectatingCamera = {{0, 2 * storey + 3.0f, -1.0f}, 90.0f};
    L.spectatingPitch = 15.0f;
    L.nextbotsAgentType = 1;
    L.lighting.sunDirection = {0.3f, -0.8f, 0.5f};
    L.lighting.sunColor = Color::Bytes(255, 215, 170);
    L.lighting.sunIntensity = 0.8f;
    L.lighting.ambient = Color::Bytes(150, 120, 100);
    L.lighting.skyTop = Color::Bytes(30, 30, 70);
    L.lighting.skyHorizon = Color::Bytes(120, 80, 90);
    L.lighting.fogColor = Color::Bytes(90, 65, 70);
    L.lighting.fogStart = 30.0f;
    L.lighting.fogEnd = 120.0f;
    return L;
}

}  // namespace game

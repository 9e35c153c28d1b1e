// "Crossfire Yard": a walled arena; the humans' sandbagged bunker base in the
// south, the nextbots' fleshy den in the north, contested cover between.
#include <array>
#include <cmath>

#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

/// What makes the yard a place: the scoreboard gantry spanning the midline between two pylons
/// (blue for the humans' half, red for the den's), floodlight masts in the corners, coloured
/// light strips along the walls, and paint, scorch marks and stains on the floor.
void ArenaDressing(LayoutKit& k, float X, float Z) {
    const auto steel = k.Material("Gantry", "Textures/Surfaces/Metal", Color::Bytes(60, 64, 74), 0.4f);
    const auto screenBlue = k.Material("ScreenBlue", "Textures/Surfaces/Lamp", Color::Bytes(70, 150, 255), 1.0f, true);
    const auto screenRed = k.Material("ScreenRed", "Textures/Surfaces/Lamp", Color::Bytes(255, 70, 60), 1.0f, true);
    const auto flood = k.Material("Floodlight", "Textures/Surfaces/Lamp", Color::Bytes(255, 250, 225), 1.0f, true);
    const auto paint = k.Material("FloorPaint", "Textures/Surfaces/Paint", Color::Bytes(235, 235, 225), 1.0f);
    const auto scorch = k.Material("Scorch", "Textures/Surfaces/Concrete", Color::Bytes(45, 44, 42), 0.3f);
    const auto stain = k.Material("Stain", "Textures/Surfaces/Flesh", Color::Bytes(110, 25, 30), 0.5f);
    auto decal = [&](Vector3 c, Vector3 size, uint16_t m, float yaw = 0.0f) {
        MapBox& b = k.Box(c, size, m, Surface::Concrete, NavArea::None);
        b.collider = false;
        b.euler.y = yaw;
    };

    // The gantry: two pylons by the side walls and a beam between them carrying the screens.
    const float px = X - 2.5f, top = 13.0f;
    for (float sx : {-1.0f, 1.0f}) {
        k.Prop(sx * px, 0, {2.2f, top, 2.2f}, steel, Surface::Metal);
        decal({sx * px, 4.0f, -1.12f}, {1.4f, 5.0f, 0.04f}, screenBlue);  // the pylons' lit faces
        decal({sx * px, 4.0f, 1.12f}, {1.4f, 5.0f, 0.04f}, screenRed);
    }
    MapBox& beam = k.Box({0, top + 0.6f, 0}, {2 * px + 2.2f, 1.2f, 1.6f}, steel, Surface::Metal, NavArea::None);
    beam.collider = false;
    MapBox& board = k.Box({0, top - 2.2f, 0}, {16.0f, 4.4f, 1.0f}, steel, Surface::Metal, NavArea::None);
    board.collider = false;
    decal({0, top - 2.2f, -0.52f}, {14.8f, 3.4f, 0.04f}, screenBlue);  // facing the humans' base
    decal({0, top - 2.2f, 0.52f}, {14.8f, 3.4f, 0.04f}, screenRed);    // facing the den
    for (float sx : {-1.0f, 1.0f})                                     // hangers
        decal({sx * 6.0f, top - 0.05f, 0}, {0.3f, 0.9f, 0.3f}, steel);

    // Floodlight masts in the four corners, their heads tilted toward the middle.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const float x = sx * (X - 2.0f), z = sz * (Z - 2.0f);
            k.Prop(x, z, {0.7f, 16.0f, 0.7f}, steel, Surface::Metal);
            MapBox& head = k.Box({x - sx * 0.6f, 16.4f, z - sz * 0.6f}, {3.2f, 1.4f, 0.5f}, flood, Surface::Metal, NavArea::None);
            head.collider = false;
            head.euler = {sz * 25.0f, sx * sz * 35.0f, 0};
        }
    // Light strips along the side walls: blue on the humans' half, red on the den's.
    for (float sx : {-1.0f, 1.0f})
        for (float z = -Z + 10.0f; z < Z - 6.0f; z += 12.0f)
            decal({sx * (X - 1.02f), 5.5f, z}, {0.05f, 0.35f, 6.0f}, z < 0 ? screenBlue : screenRed);

    // Floor paint: a ring round the middle platform and corner marks on each half.
    for (int i = 0; i < 24; ++i) {
        const float a = i * engine::Mathf::PI * 2.0f / 24.0f, r = 17.5f;
        decal({std::cos(a) * r, 0.012f, std::sin(a) * r}, {4.2f, 0.02f, 0.35f}, paint, -a * engine::Mathf::Rad2Deg + 90.0f);
    }
    for (float sz : {-1.0f, 1.0f})
        for (float sx : {-1.0f, 1.0f}) {
            decal({sx * 22.0f, 0.012f, sz * 34.0f}, {6.0f, 0.02f, 0.35f}, paint);
            decal({sx * (22.0f + 2.85f), 0.012f, sz * 32.35f}, {0.35f, 0.02f, 3.0f}, paint);
        }
    // Scorch marks where the fighting is, and stains toward the den.
    // One draw per statement: a call's arguments come in no fixed order, and the map must
    // be the same whatever the compiler.
    LayoutRandom rnd(606);
    for (int i = 0; i < 10; ++i) {
        const float yaw = rnd.Range(0.0f, 90.0f);
        const Vector3 size{rnd.Range(1.5f, 3.5f), 0.02f, rnd.Range(1.5f, 3.0f)};
        decal({rnd.Range(-30.0f, 30.0f), 0.014f, rnd.Range(-30.0f, 30.0f)}, size, scorch, yaw);
    }
    for (int i = 0; i < 7; ++i) {
        const float yaw = rnd.Range(0.0f, 90.0f);
        const Vector3 size{rnd.Range(0.8f, 2.4f), 0.02f, rnd.Range(0.6f, 2.0f)};
        decal({rnd.Range(-28.0f, 28.0f), 0.016f, rnd.Range(22.0f, 40.0f)}, size, stain, yaw);
    }
}

}  // namespace

MapLayout MakeDeathmatch() {
    MapLayout L;
    L.type = MapType::Deathmatch;
    L.title = "Crossfire Yard";
    L.gameType = GameType::Deathmatch;
    AddStandardAgents(L);
    LayoutKit k(L);
    const auto floor = k.Material("Arena", "Textures/Surfaces/Concrete", Color::Bytes(140, 140, 135), 0.2f);
    const auto wall = k.Material("Wall", "Textures/Surfaces/Concrete", Color::Bytes(95, 100, 110), 0.2f);
    const auto human = k.Material("HumanBase", "Textures/Surfaces/Metal", Color::Bytes(70, 130, 200), 0.3f);
    const auto sandbag = k.Material("Sandbags", "Textures/Surfaces/Cloth", Color::Bytes(180, 160, 110), 0.8f);
    const auto flesh = k.Material("Flesh", "Textures/Surfaces/Flesh", Color::Bytes(170, 60, 70), 0.3f);
    const auto den = k.Material("DenFloor", "Textures/Surfaces/Dirt", Color::Bytes(90, 50, 55), 0.2f);
    const auto cover = k.Material("Cover", "Textures/Surfaces/Crate", Color::Bytes(200, 150, 60), 0.5f);
    const auto stripe = k.Material("Stripe", "Textures/Surfaces/Paint", Color::Bytes(240, 200, 40), 1.0f);

    const float X = 36.0f, Z = 66.0f;
    k.Floor(-X - 2, -Z - 2, X + 2, Z + 2, 0.0f, floor, Surface::Concrete, NavArea::Loot, 1.0f);
    for (auto [x0, z0, x1, z1] : {std::array<float, 4>{-X, -Z, X, -Z}, {X, -Z, X, Z}, {X, Z, -X, Z}, {-X, Z, -X, -Z}})
        k.Wall(x0, z0, x1, z1, 8.0f, 2.0f, wall);
    MapBox& line = k.Box({0, 0.01f, 0}, {2 * X, 0.02f, 0.6f}, stripe, Surface::Concrete, NavArea::None);
    line.collider = false;

    // Human base: a raised deck with two ramps, bunkers and sandbag lines.
    k.Block({-16, 0, -Z + 1}, {16, 1.5f, -50}, human, Surface::Metal, NavArea::Loot);
    k.Ramp({-10, 0, -44}, 180.0f, 5.0f, 6.0f, 1.5f, human, Surface::Metal);
    k.Ramp({10, 0, -44}, 180.0f, 5.0f, 6.0f, 1.5f, human, Surface::Metal);
    for (float x : {-26.0f, 26.0f}) {
        k.Prop(x, -56, {6.0f, 3.5f, 6.0f}, human, Surface::Metal);
        k.Prop(x, -46, {6.0f, 1.2f, 1.0f}, sandbag, Surface::Dirt);
    }
    for (float x : {-12.0f, 0.0f, 12.0f}) k.Prop(x, -38, {5.0f, 1.2f, 1.0f}, sandbag, Surface::Dirt);

    // Nextbot den: dark ground, flesh pillars and a flesh arch.
    k.Floor(-X, 42, X, Z, 0.05f, den, Surface::Dirt, NavArea::Loot, 0.1f);
    for (float x : {-24.0f, -12.0f, 12.0f, 24.0f}) k.Prop(x, 52, {3.0f, 6.0f, 3.0f}, flesh, Surface::Blood);
    k.Prop(-5, 44, {2.0f, 7.0f, 2.0f}, flesh, Surface::Blood);
    k.Prop(5, 44, {2.0f, 7.0f, 2.0f}, flesh, Surface::Blood);
    k.Prop(0, 44, {12.0f, 2.0f, 2.0f}, flesh, Surface::Blood, 7.0f);
    for (float x : {-20.0f, 0.0f, 20.0f}) k.Prop(x, 60, {4.0f, 2.0f, 4.0f}, flesh, Surface::Blood, 0.0f, 30.0f);

    // Contested ground: a central platform with ramps all round, and scattered cover.
    k.Block({-7, 0, -7}, {7, 2.0f, 7}, cover, Surface::Metal, NavArea::Loot);
    k.Ramp({0, 0, -13}, 0.0f, 5.0f, 6.0f, 2.0f, cover, Surface::Metal);
    k.Ramp({0, 0, 13}, 180.0f, 5.0f, 6.0f, 2.0f, cover, Surface::Metal);
    k.Ramp({-13, 0, 0}, 90.0f, 5.0f, 6.0f, 2.0f, cover, Surface::Metal);
    k.Ramp({13, 0, 0}, 270.0f, 5.0f, 6.0f, 2.0f, cover, Surface::Metal);
    ArenaDressing(k, X, Z);
    LayoutRandom rnd(66);
    for (int i = 0; i < 14; ++i) {
        float x = rnd.Range(-30.0f, 30.0f), z = rnd.Range(-32.0f, 32.0f);
        if (std::abs(x) < 16 && std::abs(z) < 16) x += x < 0 ? -16 : 16;
        const float yaw = rnd.Range(0.0f, 90.0f);  // drawn before the size, one per statement
        k.Prop(x, z, {rnd.Range(2.0f, 4.0f), rnd.Range(1.2f, 3.0f), rnd.Range(2.0f, 4.0f)}, cover, Surface::Metal, 0.0f,
               yaw);
    }

    // The players' own spawns lie clear of the zones their computer team-mates are placed in,
    // and of the den's blocks: nobody is shoved on the first frame.
    L.playerSpawn = {{0, 1.55f, -61}, 0.0f};
    L.nextbotSpawn = {{30, 0.1f, 58}, 207.0f};
    L.playersSpawnCenter = {0, 0, 0};
    L.spawnerRadius = 40.0f;
    L.lootManagerPosition = {0, 0, 0};
    L.humansZone = {{0, 1.5f, -49}, {28.0f, 1.0f, 12.0f}};
    L.nextbotsZone = {{0, 0.5f, 54}, {50.0f, 0.5f, 16.0f}};
    L.spectatingCamera = {{0, 55.0f, -Z - 20}, 0.0f};
    L.spectatingPitch = 45.0f;
    L.nextbotsAgentType = 1;
    L.lighting.sunDirection = {-0.3f, -0.9f, 0.2f};
    L.lighting.sunColor = Color::Bytes(240, 240, 255);
    L.lighting.ambient = Color::Bytes(110, 110, 130);
    L.lighting.skyTop = Color::Bytes(30, 40, 80);
    L.lighting.skyHorizon = Color::Bytes(120, 100, 150);
    L.lighting.fogColor = Color::Bytes(110, 95, 130);
    L.lighting.fogStart = 60.0f;
    L.lighting.fogEnd = 180.0f;
    return L;
}

}  // namespace game

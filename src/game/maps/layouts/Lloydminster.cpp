// "Prairie Crossing": a small prairie town on a dirt main street, with a grain
// elevator, a water tower, a church and wheat fields. The mission variant rings
// the houses round a barricaded square for waves.
#include <cmath>

#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

// Builds the prairie town in two variants that share the ground, edge fences, zones and camera.
// TownKit keeps a reference to the layout kit and the materials a house needs, so the kit has to
// outlive it; House turns one position, size and yaw into a group of boxes. MakeLloydminster sets
// up the kit and materials first, then lays out either the street town or the barricaded square,
// and last fills in the common settings, some of which the mission overrides.
struct TownKit {
    LayoutKit& k;
    uint16_t wall[4], roof, trim, glass;
    // A house: a solid body with a pitched roof of two slabs and a porch.
    void House(float x, float z, float w, float d, float h, float yaw, int colour) {
        const float r = yaw * engine::Mathf::Deg2Rad;
        // At yaw 0 fwd is +z and right is +x; at 90 they are +x and -z. Porch and door go on the
        // -fwd side, so yaw 0 fronts toward -z.
        const Vector3 fwd{std::sin(r), 0, std::cos(r)}, right{std::cos(r), 0, -std::sin(r)};
        // colour wraps round the four wall materials and must not be negative, as % would then
        // give a negative index.
        MapBox& body = k.Box({x, h * 0.5f, z}, {w, h, d}, wall[colour % 4], Surface::Concrete, NavArea::NotWalkable);
        body.euler.y = yaw;
        // Slab length along the slope: half the width plus 0.6 m, divided by the cosine. For w =
        // 10 that is 5.6 / 0.848, about 6.6 m.
        const float pitch = 32.0f, slab = (w * 0.5f + 0.6f) / std::cos(pitch * engine::Mathf::Deg2Rad);
        for (float side : {-1.0f, 1.0f}) {
            // Centred a quarter of the width out, so the slope meets the wall top at the side
            // edge: w = 10 and h = 4 give a height of about 5.56. The spare 0.6 m splits into 0.3
            // m past the ridge, where the slabs overlap, and 0.3 m of eaves.
            const Vector3 c = Vector3{x, h + std::tan(pitch * engine::Mathf::Deg2Rad) * w * 0.25f, z} +
                              right * (side * w * 0.25f);
            MapBox& rf = k.Box(c, {slab, 0.25f, d + 1.0f}, roof, Surface::Concrete, NavArea::NotWalkable);
            rf.euler = {0.0f, yaw, -side * pitch};  // each slab falls away from the ridge
        }
        // Porch deck and a door.
        const Vector3 porch = Vector3{x, 0.15f, z} - fwd * (d * 0.5f + 1.2f);
        MapBox& p = k.Box(porch, {w * 0.6f, 0.3f, 2.4f}, trim, Surface::Dirt, NavArea::Walkable);
        p.euler.y = yaw;
        // Only 0.03 m out, so the 0.1 m thick panel sinks 0.02 m into the wall and shows 0.08 m;
        // no face lies level with the wall's to flicker.
        const Vector3 door = Vector3{x, 1.1f, z} - fwd * (d * 0.5f + 0.03f);
        MapBox& dr = k.Box(door, {1.1f, 2.1f, 0.1f}, trim, Surface::Dirt, NavArea::None);
        dr.euler.y = yaw;
        dr.collider = false;
        for (float side : {-1.0f, 1.0f}) {
            MapBox& wnd = k.Box(door + right * (side * w * 0.3f) + Vector3{0, 0.3f, 0}, {1.2f, 1.0f, 0.1f}, glass,
                                Surface::Concrete, NavArea::None);
            wnd.euler.y = yaw;
            wnd.collider = false;
        }
    }
};

}  // namespace

MapLayout MakeLloydminster(bool mission) {
    MapLayout L;
    L.type = mission ? MapType::Lloydminster_Mission : MapType::Lloydminster;
    L.title = mission ? "Last Stand at Prairie Crossing" : "Prairie Crossing";
    L.gameType = GameType::Normal;
    AddStandardAgents(L);
    LayoutKit k(L);
    const auto grass = k.Material("Grass", "Textures/Surfaces/Grass", Color::Bytes(150, 160, 80), 0.15f);
    const auto dirt = k.Material("Road", "Textures/Surfaces/Dirt", Color::Bytes(160, 130, 95), 0.2f);
    const auto wheat = k.Material("Wheat", "Textures/Surfaces/Grass", Color::Bytes(225, 190, 90), 0.3f);
    // Filled by position, so the order must follow the fields: four walls, roof, trim, glass.
    TownKit t{k, {k.Material("WallWhite", "Textures/Surfaces/Siding", Color::Bytes(235, 232, 220), 0.4f),
                  k.Material("WallBlue", "Textures/Surfaces/Siding", Color::Bytes(120, 160, 200), 0.4f),
                  k.Material("WallGreen", "Textures/Surfaces/Siding", Color::Bytes(130, 170, 120), 0.4f),
                  k.Material("WallRed", "Textures/Surfaces/Siding", Color::Bytes(180, 70, 60), 0.4f)},
              k.Material("Shingles", "Textures/Surfaces/Shingles", Color::Bytes(90, 70, 70), 0.4f),
              k.Material("Planks", "Textures/Surfaces/Wood", Color::Bytes(150, 110, 70), 0.4f),
              k.Material("Glass", "Textures/Surfaces/Windows", Color::Bytes(150, 200, 230), 1.0f)};
    const auto red = k.Material("ElevatorRed", "Textures/Surfaces/Metal", Color::Bytes(190, 60, 50), 0.2f);
    const auto steel = k.Material("Steel", "Textures/Surfaces/Metal", Color::Bytes(170, 175, 180), 0.3f);
    const auto hay = k.Material("Hay", "Textures/Surfaces/Grass", Color::Bytes(220, 180, 80), 0.6f);
    const auto fence = k.Material("Fence", "Textures/Surfaces/Wood", Color::Bytes(120, 90, 60), 0.5f);

    // Reach of the town from the centre; ground, fences, zones, spawner radius and camera all
    // scale with it.
    const float half = mission ? 70.0f : 80.0f;
    k.Floor(-half - 20, -half - 20, half + 20, half + 20, 0.0f, grass, Surface::Dirt, NavArea::Loot, 1.0f);
    LayoutRandom rnd(mission ? 11 : 7);

    if (!mission) {
        // Main street east-west, a cross street north-south.
        k.Floor(-half, -5, half, 5, 0.05f, dirt, Surface::Dirt, NavArea::Loot, 0.1f);
        // Laid 1 cm below the main street, so the two do not flicker where they cross.
        k.Floor(-5, -half, 5, half * 0.5f, 0.04f, dirt, Surface::Dirt, NavArea::Loot, 0.1f);
        int c = 0;
        for (float x = -60; x <= 60; x += 17) {
            // Drops x = -9 and 8, whose houses would stand in or hard by the cross street, leaving
            // six columns of two.
            if (std::fabs(x) < 10) continue;
            t.House(x, -13.0f, 10.0f, 8.0f, 4.0f, 0.0f, c++);
            t.House(x + 4, 13.0f, 10.0f, 8.0f, 4.0f, 180.0f, c++);
        }
        // Church with a steeple at the top of the cross street.
        t.House(0, half * 0.5f + 10, 10.0f, 16.0f, 6.0f, 0.0f, 0);
        k.Prop(0, half * 0.5f + 3.5f, {3.0f, 14.0f, 3.0f}, t.wall[0], Surface::Concrete);
        // Grain elevator and a water tower.
        k.Prop(-50, 40, {8.0f, 26.0f, 8.0f}, red, Surface::Metal);
        k.Prop(-50, 40, {4.0f, 30.0f, 4.0f}, red, Surface::Metal);
        k.Prop(-42, 40, {6.0f, 12.0f, 10.0f}, red, Surface::Metal);
        for (float dx : {-2.5f, 2.5f})
            for (float dz : {-2.5f, 2.5f}) k.Prop(45 + dx, 45 + dz, {0.4f, 12.0f, 0.4f}, steel, Surface::Metal);
        // Centre 14.5 and height 5 put the underside at 12 m, level with the tops of the legs.
        MapBox& tank = k.Box({45, 14.5f, 45}, {7.0f, 5.0f, 7.0f}, steel, Surface::Metal, NavArea::NotWalkable);
        tank.euler.y = 22.5f;
        // Wheat fields south, hay bales, fences.
        for (float fx : {-45.0f, 0.0f, 45.0f}) {
            k.Floor(fx - 18, -70, fx + 18, -35, 0.08f, wheat, Surface::Dirt, NavArea::Loot, 0.1f);
            for (int i = 0; i < 4; ++i) {
                // One draw per statement: a call's arguments come in no fixed order, and the
                // map must be the same whatever the compiler.
                const float z = rnd.Range(-66.0f, -40.0f);
                const float x = fx + rnd.Range(-14.0f, 14.0f);
                k.Prop(x, z, {1.6f, 1.4f, 1.6f}, hay, Surface::Dirt);
            }
        }
        // Panels are as long as the step, so they join into one fence from x = -70 to 74.
        for (float x = -70; x < 70; x += 8) k.Prop(x + 4, -31.0f, {8.0f, 1.1f, 0.15f}, fence, Surface::Dirt);
        L.playerSpawn = {{0, 0.1f, -2}, 90.0f};
        L.nextbotSpawn = {{60, 0.1f, 30}, 270.0f};
    } else {
        // A square in the middle, barricaded with crates and trucks, the houses in a ring around.
        k.Floor(-22, -22, 22, 22, 0.05f, dirt, Surface::Dirt, NavArea::Loot, 0.1f);
        // Both roads lie at the same height, but their crossing is hidden under the square 1 cm
        // above.
        k.Floor(-half, -5, half, 5, 0.04f, dirt, Surface::Dirt, NavArea::Loot, 0.1f);
        k.Floor(-5, -half, 5, half, 0.04f, dirt, Surface::Dirt, NavArea::Loot, 0.1f);
        const int houses = 12;
        for (int i = 0; i < houses; ++i) {
            // The half step keeps house centres off the axes, where the roads run: i = 0 gives 15
            // degrees at 40 m, i = 1 gives 45 degrees at 52 m. Using the angle as yaw too turns
            // each porch toward the square.
            const float a = (i + 0.5f) * 6.2832f / houses;
            const float r = 40.0f + (i % 2) * 12.0f;
            t.House(std::sin(a) * r, std::cos(a) * r, 10.0f, 8.0f, 4.0f, a * engine::Mathf::Rad2Deg, i);
        }
        for (int i = 0; i < 10; ++i) {
            // 0.628 rad is close to a tenth of a turn, so ten pieces go once round, about 11 m
            // apart, with gaps between.
            const float a = i * 0.628f + 0.3f;
            k.Prop(std::sin(a) * 18.0f, std::cos(a) * 18.0f, {3.0f, 1.3f, 1.2f}, fence, Surface::Dirt, 0.0f,
                   a * engine::Mathf::Rad2Deg + 90.0f);
        }
        k.Prop(-50, -50, {8.0f, 26.0f, 8.0f}, red, Surface::Metal);
        k.Prop(55, 50, {6.0f, 10.0f, 6.0f}, steel, Surface::Metal);
        for (int i = 0; i < 14; ++i) {
            const float z = rnd.Range(-60.0f, 60.0f);
            const float x = rnd.Range(-60.0f, 60.0f);
            k.Prop(x, z, {1.6f, 1.4f, 1.6f}, hay, Surface::Dirt);
        }
        L.playerSpawn = {{0, 0.1f, 0}, 0.0f};
        L.nextbotSpawn = {{0, 0.1f, 60}, 180.0f};
    }
    // Prairie fences at the world's edge keep everyone in.
    for (float e : {-1.0f, 1.0f}) {
        // The fences stand 5 m inside the ground's edge: at 95 of 100 m in the town, 85 of 90 in
        // the mission.
        k.Wall(-half - 15, e * (half + 15), half + 15, e * (half + 15), 3.0f, 0.6f, fence, 0.0f, Surface::Dirt);
        k.Wall(e * (half + 15), -half - 15, e * (half + 15), half + 15, 3.0f, 0.6f, fence, 0.0f, Surface::Dirt);
    }

    L.playersSpawnCenter = {0, 0, 0};
    L.spawnerRadius = half * 0.85f;
    L.lootManagerPosition = {0, 0, 0};
    L.humansZone = {{0, 1.0f, -half * 0.4f}, {half * 1.2f, 1.0f, half * 0.5f}};
    L.nextbotsZone = {{0, 1.0f, half * 0.4f}, {half * 1.2f, 1.0f, half * 0.5f}};
    L.spectatingCamera = {{0, half * 0.9f, -half * 1.2f}, 0.0f};
    L.spectatingPitch = 40.0f;
    L.nextbotsAgentType = 1;
    L.lighting.sunDirection = {0.6f, -0.55f, 0.3f};
    L.lighting.sunColor = Color::Bytes(255, 230, 180);
    L.lighting.ambient = Color::Bytes(130, 125, 120);
    L.lighting.skyTop = Color::Bytes(90, 150, 235);
    L.lighting.skyHorizon = Color::Bytes(235, 225, 200);
    L.lighting.fogColor = Color::Bytes(230, 220, 200);
    L.lighting.fogStart = 70.0f;
    L.lighting.fogEnd = 240.0f;
    // Has to follow the shared values, or they would overwrite these; sun direction and ambient
    // stay common to both variants.
    if (mission) {
        L.lighting.sunColor = Color::Bytes(255, 150, 100);
        L.lighting.skyTop = Color::Bytes(60, 50, 110);
        L.lighting.skyHorizon = Color::Bytes(240, 130, 90);
        L.lighting.fogColor = Color::Bytes(200, 130, 110);
        L.lighting.fogStart = 40.0f;
        L.lighting.fogEnd = 170.0f;
    }
    return L;
}

}  // namespace game

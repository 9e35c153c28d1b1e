// "Gridlock Heights": city blocks of towers, streets with parked cars, and two
// green plazas. The mission variant is built at giant scale for a super titan.
#include <array>
#include <cmath>

#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;

// Builds both city variants from one set of rules: a square grid of blocks with a street on every
// side, then cars and lamps along the streets, then the outer walls, spawns and lighting.
// Buildings and cars share one seeded generator, so each variant comes out the same every time,
// but an extra draw in a building also changes the later buildings and the parked cars.
MapLayout MakeBigCity(bool mission) {
    MapLayout L;
    L.type = mission ? MapType::BigCity_Mission : MapType::BigCity;
    L.title = mission ? "Titan Avenue" : "Gridlock Heights";
    L.gameType = GameType::Normal;
    AddStandardAgents(L);
    if (mission) AddGiantAgent(L);
    LayoutKit k(L);
    const auto asphalt = k.Material("Asphalt", "Textures/Surfaces/Asphalt", Color::Bytes(70, 72, 80), 0.15f);
    const auto walk = k.Material("Sidewalk", "Textures/Surfaces/Tiles", Color::Bytes(170, 168, 160), 0.3f);
    const auto grass = k.Material("Grass", "Textures/Surfaces/Grass", Color::Bytes(90, 150, 70), 0.2f);
    const auto glass = k.Material("Glass", "Textures/Surfaces/Windows", Color::Bytes(120, 170, 210), 0.12f);
    const auto brick = k.Material("Brick", "Textures/Surfaces/Brick", Color::Bytes(170, 90, 70), 0.15f);
    const auto plaster = k.Material("Plaster", "Textures/Surfaces/Windows", Color::Bytes(220, 200, 160), 0.12f);
    const auto roofMat = k.Material("Roof", "Textures/Surfaces/Concrete", Color::Bytes(110, 110, 115), 0.2f);
    const auto metal = k.Material("Metal", "Textures/Surfaces/Metal", Color::Bytes(90, 95, 105), 0.5f);
    const auto carRed = k.Material("CarRed", "Textures/Surfaces/Paint", Color::Bytes(200, 50, 45), 1.0f);
    const auto carBlue = k.Material("CarBlue", "Textures/Surfaces/Paint", Color::Bytes(50, 90, 200), 1.0f);
    const auto carYellow = k.Material("CarYellow", "Textures/Surfaces/Paint", Color::Bytes(235, 190, 40), 1.0f);
    const auto water = k.Material("Water", "Textures/Surfaces/Water", Color::Bytes(80, 160, 220), 0.3f, true);
    const auto trunk = k.Material("Trunk", "Textures/Surfaces/Wood", Color::Bytes(110, 75, 45), 0.5f);
    const auto leaves = k.Material("Leaves", "Textures/Surfaces/Hedge", Color::Bytes(60, 140, 60), 0.4f);
    const LayoutKit::CarLook carLook{
        k.Material("CarGlass", "Textures/Surfaces/Windows", Color::Bytes(40, 60, 90), 0.5f),
        k.Material("Tyre", "Textures/Surfaces/Metal", Color::Bytes(28, 28, 32), 0.5f),
        k.Material("Headlight", "Textures/Surfaces/Lamp", Color::Bytes(255, 245, 200), 1.0f, true),
        k.Material("Taillight", "Textures/Surfaces/Lamp", Color::Bytes(220, 30, 30), 1.0f, true)};
    const auto lamp = k.Material("Lamp", "Textures/Surfaces/Lamp", Color::Bytes(255, 230, 160), 1.0f, true);

    // Mission: fewer, bigger blocks and streets wide enough for a giant.
    const int blocks = mission ? 3 : 4;
    // Scales widths, margins and gaps along the ground. Small heights such as the kerb, the
    // fountain basin and the lamp posts stay at their normal size in the mission.
    const float s = mission ? 2.4f : 1.0f;
    const float block = 26.0f * s, street = 12.0f * s;
    // There is one more street than there are blocks, so the grid starts and ends with a street.
    // The normal city is 4 * 26 + 5 * 12 = 164 m across, the mission 3 * 62.4 + 4 * 28.8 = 302.4
    // m.
    const float size = blocks * block + (blocks + 1) * street, half = size * 0.5f;
    k.Floor(-half - 10, -half - 10, half + 10, half + 10, 0.0f, asphalt, Surface::Concrete, NavArea::Loot, 1.0f);

    LayoutRandom rnd(mission ? 99 : 42);
    const uint16_t facades[3] = {glass, brick, plaster};
    const uint16_t cars[3] = {carRed, carBlue, carYellow};
    for (int bz = 0; bz < blocks; ++bz)
        for (int bx = 0; bx < blocks; ++bx) {
            // The first street is skipped, then each step is a block plus a street. In the normal
            // city block 0 covers -70 to -44 and block 1 covers -32 to -6.
            const float x0 = -half + street + bx * (block + street), z0 = -half + street + bz * (block + street);
            const float x1 = x0 + block, z1 = z0 + block, cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
            // The mission has its plaza in the centre of the 3 by 3 grid, the normal city two on a
            // diagonal in the middle of the 4 by 4. These indices go with the block count and must
            // change with it.
            const bool plaza = mission ? (bx == 1 && bz == 1) : ((bx == 1 && bz == 2) || (bx == 2 && bz == 1));
            k.Floor(x0, z0, x1, z1, 0.2f, walk, Surface::Concrete, NavArea::Loot, 0.4f);
            if (plaza) {
                const float m = 3.0f * s;
                k.Floor(x0 + m, z0 + m, x1 - m, z1 - m, 0.3f, grass, Surface::Dirt, NavArea::Loot, 0.2f);
                // A fountain: a wide low basin with a spout.
                k.Prop(cx, cz, {8.0f * s, 0.7f, 8.0f * s}, walk, Surface::Concrete, 0.3f);
                // The basin stands on the grass at 0.3 and is 0.7 high, so its rim is at 1.0. The
                // water spans 0.995 to 1.045, which keeps its surface visible above the rim.
                MapBox& w = k.Box({cx, 1.02f, cz}, {7.0f * s, 0.05f, 7.0f * s}, water, Surface::Concrete, NavArea::None);
                w.collider = false;
                k.Prop(cx, cz, {1.0f, 3.0f * s, 1.0f}, walk, Surface::Concrete, 0.3f);
                for (int i = 0; i < 6; ++i) {
                    // 1.047 radians is about 60 degrees, so the six trees form an even ring. Its
                    // radius is 8.58 m in the normal city, inside the lawn, which reaches 10 m
                    // from the centre.
                    const float a = i * 1.047f;
                    k.Tree(cx + std::cos(a) * block * 0.33f, cz + std::sin(a) * block * 0.33f, 6.0f * s, trunk, leaves,
                           0.3f);
                }
                for (float d : {-1.0f, 1.0f}) k.Prop(cx + d * 7.0f * s, cz, {0.6f, 0.5f, 2.5f}, trunk, Surface::Dirt, 0.3f);
                // A plaza takes nothing from the generator, so moving one also changes the
                // buildings that come after it.
                continue;
            }
            // Two to four buildings per block, with a passage between some.
            const int split = rnd.Range(0, 3);
            auto building = [&](float ax, float az, float bx_, float bz_) {
                // Heights run from 10 to 42 m, or 16 to 67.2 m in the mission. The height, the
                // facade and the rooftop box are drawn in this order for each building.
                const float hgt = rnd.Range(10.0f, 42.0f) * (mission ? 1.6f : 1.0f);
                const uint16_t f = facades[rnd.Range(0, 3)];
                k.Block({ax, 0.2f, az}, {bx_, 0.2f + hgt, bz_}, f, Surface::Concrete, NavArea::NotWalkable);
                // The roof slab overhangs the walls by 0.3 m on each side and is 0.6 m thick. Its
                // top at 0.8 + hgt is the base height of the rooftop box below.
                MapBox& r = k.Block({ax - 0.3f, 0.2f + hgt, az - 0.3f}, {bx_ + 0.3f, 0.8f + hgt, bz_ + 0.3f}, roofMat,
                                    Surface::Concrete, NavArea::NotWalkable);
                r.collider = true;
                if (rnd.Chance(0.5f)) k.Prop((ax + bx_) * 0.5f, (az + bz_) * 0.5f, {3, 3, 3}, metal, Surface::Metal,
                                             0.8f + hgt);
            };
            // In a normal 26 m block, a split in two gives buildings 8.5 m wide with a 4 m passage
            // between them.
            const float m = 2.5f * s, gap = 4.0f * s;
            if (split == 0) {
                building(x0 + m, z0 + m, x1 - m, z1 - m);
            } else if (split == 1) {
                building(x0 + m, z0 + m, cx - gap * 0.5f, z1 - m);
                building(cx + gap * 0.5f, z0 + m, x1 - m, z1 - m);
            } else {
                // Two small buildings share the low z half, and a third takes the full width
                // behind them.
                building(x0 + m, z0 + m, cx - gap * 0.5f, cz - gap * 0.5f);
                building(cx + gap * 0.5f, z0 + m, x1 - m, cz - gap * 0.5f);
                building(x0 + m, cz + gap * 0.5f, x1 - m, z1 - m);
            }
        }
    // Parked cars, street lamps.
    for (int i = 0; i <= blocks; ++i) {
        // Centre line of street i, used for both directions: in the normal city -76, -38, 0, 38
        // and 76.
        const float line = -half + street * 0.5f + i * (block + street);
        for (int j = 0; j < blocks; ++j) {
            const float along = -half + street + j * (block + street) + block * 0.5f;
            const float off = street * 0.3f;
            if (rnd.Chance(0.6f)) {
                const auto c = cars[rnd.Range(0, 3)];
                // This car stands on a street running along z, the next one on a street running
                // along x. The shift of up to 8 m from the block's middle keeps its centre at
                // least 5 m from the block's corner, out of the crossing.
                k.ParkedCar(line + off, along + rnd.Range(-8.0f, 8.0f) * s, true, c, carLook);
            }
            if (rnd.Chance(0.6f)) {
                const auto c = cars[rnd.Range(0, 3)];
                k.ParkedCar(along + rnd.Range(-8.0f, 8.0f) * s, line - off, false, c, carLook);
            }
            // Posts stand on the opposite side of the street from the cars parked along z, 0.6 m
            // from the kerb in the normal city. They follow only the streets that run along z.
            k.Prop(line - street * 0.45f, along, {0.25f, 5.0f, 0.25f}, metal, Surface::Metal, 0.0f);
            MapBox& l = k.Box({line - street * 0.45f, 5.1f, along}, {0.8f, 0.3f, 0.8f}, lamp, Surface::Metal, NavArea::None);
            l.collider = false;
        }
    }
    // Edge of the world: a ring of tall walls dressed as far-off towers.
    for (auto [x0, z0, x1, z1] : {std::array<float, 4>{-half - 10, -half - 10, half + 10, -half - 10},
                                  {half + 10, -half - 10, half + 10, half + 10},
                                  {half + 10, half + 10, -half - 10, half + 10},
                                  {-half - 10, half + 10, -half - 10, -half - 10}})
        k.Wall(x0, z0, x1, z1, 30.0f * s, 4.0f, glass);

    const float mid = -half + street * 0.5f;
    // The crossing of the second street along z and the first along x, at -38, -76 in the normal
    // city. The bot's spawn is the same point mirrored through the map centre, and the yaw of 180
    // turns it towards the player's end.
    L.playerSpawn = {{mid + block + street, 0.05f, mid}, 0.0f};
    if (!mission) {
        // A practice corner up the street from the spawn: targets, barrels and a gas tank.
        const float px = mid + block + street;
        // px repeats the x of the player spawn, so move the two together. The offsets are plain
        // metres that fit the normal 12 m street, which here runs from x -44 to -32.
        for (int i = 0; i < 3; ++i) k.ShootingProp(PropKind::Target, px - 3.0f + i * 3.0f, mid + 22.0f + i * 2.0f);
        k.ShootingProp(PropKind::ExplosiveBarrel, px + 3.6f, mid + 11.0f);
        k.ShootingProp(PropKind::ExplosiveBarrel, px + 4.3f, mid + 11.8f);
        k.ShootingProp(PropKind::ExplosiveBarrel, px + 3.5f, mid + 12.6f);
        k.ShootingProp(PropKind::GasTank, px - 3.8f, mid + 13.0f);
    }
    L.nextbotSpawn = {{-mid - block - street, 0.05f, -mid}, 180.0f};
    L.playersSpawnCenter = {0, 0, 0};
    L.spawnerRadius = half * 0.9f;
    L.lootManagerPosition = {0, 0, 0};
    L.humansZone = {{0, 1.0f, -half * 0.5f}, {size * 0.8f, 1.0f, half * 0.6f}};
    L.nextbotsZone = {{0, 1.0f, half * 0.5f}, {size * 0.8f, 1.0f, half * 0.6f}};
    // In the normal city the camera is 90.2 m up at z -102.5, outside the edge wall. Looking down
    // at 45 degrees it clears the 30 m wall and meets the ground near z -12, close to the middle.
    L.spectatingCamera = {{0, half * 1.1f, -half * 1.25f}, 0.0f};
    L.spectatingPitch = 45.0f;
    L.nextbotsAgentType = 1;
    L.lighting.sunDirection = {-0.45f, -0.8f, 0.35f};
    L.lighting.sunColor = Color::Bytes(255, 245, 225);
    L.lighting.ambient = Color::Bytes(115, 120, 135);
    L.lighting.skyTop = Color::Bytes(70, 130, 220);
    L.lighting.skyHorizon = Color::Bytes(190, 215, 240);
    L.lighting.fogColor = Color::Bytes(185, 205, 230);
    L.lighting.fogStart = 80.0f * s;
    L.lighting.fogEnd = 260.0f * s;
    // Replaces only these four colours with dusk tones, so it must follow the shared values above.
    // Sun direction, ambient light and fog distances stay as set there.
    if (mission) {
        L.lighting.sunColor = Color::Bytes(255, 190, 140);
        L.lighting.skyTop = Color::Bytes(90, 70, 140);
        L.lighting.skyHorizon = Color::Bytes(250, 160, 110);
        L.lighting.fogColor = Color::Bytes(220, 160, 130);
    }
    return L;
}

}  // namespace game

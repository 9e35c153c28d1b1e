// "Crossfire Yard": a walled arena; the humans' sandbagged bunker base in the
// south, the nextbots' fleshy den in the north, contested cover between.
#include <array>

#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;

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
    LayoutRandom rnd(66);
    for (int i = 0; i < 14; ++i) {
        float x = rnd.Range(-30.0f, 30.0f), z = rnd.Range(-32.0f, 32.0f);
        if (std::abs(x) < 16 && std::abs(z) < 16) x += x < 0 ? -16 : 16;
        k.Prop(x, z, {rnd.Range(2.0f, 4.0f), rnd.Range(1.2f, 3.0f), rnd.Range(2.0f, 4.0f)}, cover, Surface::Metal, 0.0f,
               rnd.Range(0.0f, 90.0f));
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

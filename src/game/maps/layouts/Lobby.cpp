// The lobby stage behind the menus: a round-cornered platform under a
// spotlight rig, crates and a couch, with two nextbot faces looming at the back.
#include "game/maps/LayoutKit.h"
#include "game/maps/MapLayouts.h"

namespace game {

using engine::Color;
using engine::Vector3;

// Builds the menu stage and returns it with the camera pose and face spots that go with it. The
// kit writes materials and boxes straight into lobby.stage through the reference L, so geometry,
// title and lighting travel back in one value. Heights hang together: the platform top is at 0.6,
// and crates, couch and faces stand on that figure, so raising the platform means raising them
// too.
LobbyLayout BuildLobbyLayout() {
    LobbyLayout lobby;
    MapLayout& L = lobby.stage;
    L.title = "Lobby";
    LayoutKit k(L);
    const auto stage = k.Material("Stage", "Textures/Surfaces/Wood", Color::Bytes(150, 95, 60), 0.5f);
    const auto edge = k.Material("Edge", "Textures/Surfaces/Paint", Color::Bytes(250, 200, 60), 1.0f);
    const auto back = k.Material("Backdrop", "Textures/Surfaces/Cloth", Color::Bytes(70, 40, 110), 0.3f);
    const auto crate = k.Material("Crate", "Textures/Surfaces/Crate", Color::Bytes(180, 130, 70), 0.6f);
    const auto couch = k.Material("Couch", "Textures/Surfaces/Cloth", Color::Bytes(200, 60, 70), 0.6f);
    const auto truss = k.Material("Truss", "Textures/Surfaces/Metal", Color::Bytes(60, 60, 70), 0.5f);
    const auto lamp = k.Material("Lamp", "Textures/Surfaces/Lamp", Color::Bytes(255, 240, 200), 1.0f, true);
    const auto floor = k.Material("Floor", "Textures/Surfaces/Concrete", Color::Bytes(40, 40, 55), 0.3f);

    k.Floor(-20, -10, 20, 20, 0.0f, floor, Surface::Concrete, NavArea::Loot, 0.5f);
    k.Block({-8, 0, -2}, {8, 0.6f, 8}, stage, Surface::Dirt, NavArea::Loot);
    // Juts 0.1 out past the platform's front and sides as trim, so it carries no collider.
    k.Block({-8.1f, 0, -2.1f}, {8.1f, 0.4f, -1.9f}, edge, Surface::Metal, NavArea::None).collider = false;
    k.Block({-12, 0, 9}, {12, 9, 10}, back, Surface::Dirt, NavArea::NotWalkable);
    k.Prop(-5.5f, 1.0f, {1.4f, 1.4f, 1.4f}, crate, Surface::Dirt, 0.6f, 15.0f);
    k.Prop(-5.0f, 2.6f, {1.0f, 1.0f, 1.0f}, crate, Surface::Dirt, 0.6f, 40.0f);
    k.Prop(5.5f, 4.5f, {3.0f, 0.6f, 1.2f}, couch, Surface::Dirt, 0.6f);
    // The backrest starts at 1.2, which is the platform top at 0.6 plus the seat's 0.6 thickness.
    k.Prop(5.5f, 5.0f, {3.0f, 1.2f, 0.4f}, couch, Surface::Dirt, 1.2f);
    for (float x : {-9.0f, 9.0f}) k.Prop(x, 7, {0.3f, 8.0f, 0.3f}, truss, Surface::Metal);
    // The posts stand at -9 and 9 and are 0.3 wide, so 18.3 reaches their outer faces.
    k.Box({0, 8.0f, 7}, {18.3f, 0.3f, 0.3f}, truss, Surface::Metal, NavArea::None);
    for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) {
        // Half the lamp's height above 7.6 gives 7.85, the underside of the beam, before the tilt.
        MapBox& l = k.Box({x, 7.6f, 7}, {0.6f, 0.5f, 0.6f}, lamp, Surface::Metal, NavArea::None);
        l.euler.x = 30.0f;
        l.collider = false;
    }
    lobby.faceSpots = {{{-3.0f, 0.6f, 5.0f}, 180.0f}, {{3.2f, 0.6f, 6.0f}, 180.0f}};
    lobby.cameraPosition = {0.0f, 2.6f, -9.0f};
    lobby.cameraTarget = {0.0f, 2.2f, 3.0f};
    lobby.cameraFieldOfView = 55.0f;
    L.lighting.sunDirection = {0.2f, -0.8f, 0.5f};
    L.lighting.sunColor = Color::Bytes(255, 235, 210);
    L.lighting.ambient = Color::Bytes(90, 80, 120);
    L.lighting.skyTop = Color::Bytes(25, 20, 45);
    L.lighting.skyHorizon = Color::Bytes(70, 45, 100);
    L.lighting.fogColor = Color::Bytes(40, 30, 60);
    // The backdrop begins 18 units in front of the camera, so fog starts just behind it.
    L.lighting.fogStart = 20.0f;
    L.lighting.fogEnd = 60.0f;
    return lobby;
}

}  // namespace game

#pragma once
/// Helpers that write boxes into a MapLayout: floors, walls with openings,
/// ramps, stairs, rooms and small props. Map layout functions use them so each
/// map reads as a short description of its place.
#include <string>

#include "game/maps/MapLayout.h"

namespace game {

class LayoutKit {
public:
    explicit LayoutKit(MapLayout& layout) : _layout(layout) {}

    MapLayout& Layout() { return _layout; }

    /// Adds (or finds) a material; returns its index.
    uint16_t Material(const std::string& name, const std::string& texture, engine::Color tint,
                      float uvScale = 0.25f, bool emissive = false);

    /// A box given by centre and full size.
    MapBox& Box(engine::Vector3 center, engine::Vector3 size, uint16_t material,
                Surface surface = Surface::Concrete, NavArea area = NavArea::Loot);
    /// A box given by its min and max corners.
    MapBox& Block(engine::Vector3 min, engine::Vector3 max, uint16_t material,
                  Surface surface = Surface::Concrete, NavArea area = NavArea::Loot);
    /// A slab whose top is at `topY`, spanning x0..x1, z0..z1.
    MapBox& Floor(float x0, float z0, float x1, float z1, float topY, uint16_t material,
                  Surface surface = Surface::Concrete, NavArea area = NavArea::Loot,
                  float thickness = 0.5f);
    /// A straight wall from (x0, z0) to (x1, z1) standing on `baseY`.
    MapBox& Wall(float x0, float z0, float x1, float z1, float height, float thickness,
                 uint16_t material, float baseY = 0.0f, Surface surface = Surface::Concrete);
    /// A wall along one axis with door openings of `doorWidth` centred at the
    /// given distances from its start; a lintel closes each opening above `doorHeight`.
    void WallWithDoors(float x0, float z0, float x1, float z1, float height, float thickness,
                       uint16_t material, std::initializer_list<float> doorsAt, float doorWidth,
                       float doorHeight, float baseY = 0.0f, Surface surface = Surface::Concrete);
    /// A straight ramp: its low end's centre at `bottom`, rising `rise` over
    /// `run` metres in the direction `yaw` (0 = +Z). Marked Walkable, no loot.
    MapBox& Ramp(engine::Vector3 bottom, float yaw, float width, float run, float rise,
                 uint16_t material, Surface surface = Surface::Concrete);
    /// Stairs made of solid steps, from `bottom` (centre of the first step's
    /// front edge, at floor height) rising `rise` over `run` towards `yaw`
    /// (a multiple of 90). A hidden ramp under the steps keeps agents smooth.
    void Stairs(engine::Vector3 bottom, float yaw, float width, float run, float rise,
                uint16_t material, Surface surface = Surface::Concrete);
    /// A closed box prop (crate, container, bench) standing on `baseY`.
    MapBox& Prop(float x, float z, engine::Vector3 size, uint16_t material,
                 Surface surface = Surface::Metal, float baseY = 0.0f, float yaw = 0.0f);
    /// A parked car, `alongZ` true when it points along Z: a solid body (the
    /// collider) with a glass cabin, four tyres and lights drawn on it.
    struct CarLook {
        uint16_t glass, tyre, headlight, taillight;
    };
    void ParkedCar(float x, float z, bool alongZ, uint16_t paint, const CarLook& look, float baseY = 0.0f);
    /// A tree of two boxes (trunk and crown).
    void Tree(float x, float z, float height, uint16_t trunk, uint16_t crown, float baseY = 0.0f);
    /// A slab like Floor with rectangular holes (stairwells) left open;
    /// each hole is {x0, z0, x1, z1}.
    void FloorWithHoles(float x0, float z0, float x1, float z1, float topY, uint16_t material,
                        std::initializer_list<engine::Vector4> holes, Surface surface = Surface::Concrete,
                        NavArea area = NavArea::Loot, float thickness = 0.3f);
    /// A shooting prop (target, barrel, gas tank) standing on `baseY`.
    void ShootingProp(PropKind kind, float x, float z, float baseY = 0.0f, float yaw = 0.0f);
    /// A volume where pickups must not be placed.
    void NoLoot(engine::Vector3 center, engine::Vector3 size, float yaw = 0.0f);

private:
    MapLayout& _layout;
};

/// A small deterministic generator for layouts (independent of the game's Random).
class LayoutRandom {
public:
    explicit LayoutRandom(uint32_t seed) : _s(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        _s ^= _s << 13;
        _s ^= _s >> 17;
        _s ^= _s << 5;
        return _s;
    }
    /// Integer in [lo, hi).
    int Range(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(Next() % uint32_t(hi - lo)); }
    /// Float in [lo, hi].
    float Range(float lo, float hi) { return lo + (hi - lo) * (Next() % 100001u) / 100000.0f; }
    bool Chance(float p) { return Range(0.0f, 1.0f) < p; }

private:
    uint32_t _s;
};

/// The navigation agents every map bakes: 0 Human, 1 Nextbot.
void AddStandardAgents(MapLayout& layout);
/// The agent for a giant super titan (index 2 after the standard ones).
void AddGiantAgent(MapLayout& layout);

}  // namespace game

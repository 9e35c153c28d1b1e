/*
 * Turns short placement calls into entries of a MapLayout: boxes, materials, no-loot volumes and
 * shooting props. Box shapes all end in Box, which appends one entry and returns it so the caller
 * can still turn it, hide it or drop its collider. Larger helpers combine smaller ones:
 * WallWithDoors uses Wall, Stairs uses Box and Ramp, FloorWithHoles uses Floor. Nothing is drawn
 * or simulated here; BuildMap and BuildNavSource read the lists afterwards.
 */
#include "game/maps/LayoutKit.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vector3;

// The name alone is the key: asking again for a known name returns the first entry's index, and
// the new texture, tint, scale and emissive flag are ignored.
uint16_t LayoutKit::Material(const std::string& name, const std::string& texture, engine::Color tint,
                             float uvScale, bool emissive) {
    const int found = _layout.FindMaterial(name);
    if (found >= 0) return static_cast<uint16_t>(found);
    _layout.materials.push_back({name, texture, tint, uvScale, emissive});
    return static_cast<uint16_t>(_layout.materials.size() - 1);
}

// Finish changing the returned box before adding another, since growth of the list can move its
// elements and leave the reference dangling.
MapBox& LayoutKit::Box(Vector3 center, Vector3 size, uint16_t material, Surface surface, NavArea area) {
    MapBox b;
    b.center = center;
    b.size = size;
    b.material = material;
    b.surface = surface;
    b.area = area;
    _layout.boxes.push_back(b);
    return _layout.boxes.back();
}

MapBox& LayoutKit::Block(Vector3 min, Vector3 max, uint16_t material, Surface surface, NavArea area) {
    const Vector3 lo = glm::min(min, max), hi = glm::max(min, max);
    return Box((lo + hi) * 0.5f, hi - lo, material, surface, area);
}

MapBox& LayoutKit::Floor(float x0, float z0, float x1, float z1, float topY, uint16_t material,
                         Surface surface, NavArea area, float thickness) {
    return Block({x0, topY - thickness, z0}, {x1, topY, z1}, material, surface, area);
}

MapBox& LayoutKit::Wall(float x0, float z0, float x1, float z1, float height, float thickness,
                        uint16_t material, float baseY, Surface surface) {
    const float dx = x1 - x0, dz = z1 - z0;
    const float length = std::sqrt(dx * dx + dz * dz);
    // The length runs along the box's local Z and gains one thickness, half at each end, so two
    // walls sharing a corner point fill that corner.
    MapBox& b = Box({(x0 + x1) * 0.5f, baseY + height * 0.5f, (z0 + z1) * 0.5f},
                    {thickness, height, length + thickness}, material, surface, NavArea::NotWalkable);
    b.euler.y = std::atan2(dx, dz) * engine::Mathf::Rad2Deg;
    return b;
}

// Walks along the wall with a cursor, laying wall up to each opening, a lintel over it, then the
// rest. With length 10, height 3 and a door at 4 that is 2 wide and 2.2 high, it gives wall from 0
// to 3, a lintel from 3 to 5 between heights 2.2 and 3, and wall from 5 to 10.
void LayoutKit::WallWithDoors(float x0, float z0, float x1, float z1, float height, float thickness,
                              uint16_t material, std::initializer_list<float> doorsAt, float doorWidth,
                              float doorHeight, float baseY, Surface surface) {
    const float dx = x1 - x0, dz = z1 - z0;
    const float length = std::sqrt(dx * dx + dz * dz);
    // A zero length would make the direction below a division by zero.
    if (length <= 0.0f) return;
    const float ux = dx / length, uz = dz / length;
    auto at = [&](float s) { return std::pair<float, float>{x0 + ux * s, z0 + uz * s}; };
    std::vector<float> doors(doorsAt);
    // The cursor walk needs ascending positions; sorting lets callers list the doors in any order.
    std::sort(doors.begin(), doors.end());
    float start = 0.0f;
    for (float d : doors) {
        const float a = std::max(start, d - doorWidth * 0.5f), b = std::min(length, d + doorWidth * 0.5f);
        if (a - start > 0.05f) {
            auto [ax, az] = at(start);
            auto [bx, bz] = at(a);
            // Pieces are shortened by the thickness so corners do not double up.
            MapBox& w = Wall(ax, az, bx, bz, height, thickness, material, baseY, surface);
            w.size.z = a - start;
        }
        if (height > doorHeight + 0.05f) {
            auto [ax, az] = at(a);
            auto [bx, bz] = at(b);
            MapBox& l = Wall(ax, az, bx, bz, height - doorHeight, thickness, material, baseY + doorHeight, surface);
            l.size.z = b - a;
        }
        start = b;
    }
    if (length - start > 0.05f) {
        auto [ax, az] = at(start);
        auto [bx, bz] = at(length);
        MapBox& w = Wall(ax, az, bx, bz, height, thickness, material, baseY, surface);
        // With no doors this equals a plain Wall, corner overlap included; after a door the last
        // piece keeps its exact length.
        w.size.z = length - start + (doors.empty() ? thickness : 0.0f);
    }
}

MapBox& LayoutKit::Ramp(Vector3 bottom, float yaw, float width, float run, float rise, uint16_t material,
                        Surface surface) {
    // The slab is as long as the hypotenuse, so its top covers the full run: run 4 and rise 3 give
    // length 5 at about 36.9 degrees.
    const float slope = std::atan2(rise, run);
    const float length = std::sqrt(run * run + rise * rise);
    const float thickness = 0.4f;
    const float yawRad = yaw * engine::Mathf::Deg2Rad;
    const Vector3 forward{std::sin(yawRad), 0.0f, std::cos(yawRad)};
    // Centre of the top face sits halfway up; the box centre lies half a
    // thickness below it along the ramp's normal.
    const Vector3 normal = Vector3{0, std::cos(slope), 0} - forward * std::sin(slope);
    const Vector3 topMid = bottom + forward * (run * 0.5f) + Vector3{0, rise * 0.5f, 0};
    MapBox& b = Box(topMid - normal * (thickness * 0.5f), {width, thickness, length}, material, surface,
                    NavArea::Walkable);
    // The pitch is negative because a positive turn about X would dip the +Z end, while the ramp
    // must rise along its forward direction.
    b.euler = {-slope * engine::Mathf::Rad2Deg, yaw, 0.0f};
    return b;
}

void LayoutKit::Stairs(Vector3 bottom, float yaw, float width, float run, float rise, uint16_t material,
                       Surface surface) {
    // Keeps each step at 0.3 or less, under the smallest agent step height set below (0.45), with
    // at least two steps: rise 1 gives ceil(3.33) = 4 steps of 0.25.
    const int steps = std::max(2, static_cast<int>(std::ceil(rise / 0.3f)));
    const float stepRise = rise / steps, stepRun = run / steps;
    const float yawRad = yaw * engine::Mathf::Deg2Rad;
    const Vector3 forward{std::sin(yawRad), 0.0f, std::cos(yawRad)};
    for (int i = 0; i < steps; ++i) {
        const float top = bottom.y + stepRise * (i + 1);
        const Vector3 c = bottom + forward * (stepRun * (i + 0.5f));
        MapBox& s = Box({c.x, (bottom.y + top) * 0.5f, c.z}, {width, top - bottom.y, stepRun}, material, surface,
                        NavArea::Walkable);
        s.euler.y = yaw;
    }
    MapBox& r = Ramp(bottom, yaw, width, run, rise, material, surface);
    // Hidden and without a collider, the ramp serves navigation alone. BuildNavSource skips
    // colliderless boxes that are visible but keeps hidden ones, so both flags matter.
    r.visible = false;
    r.collider = false;
    NoLoot(bottom + forward * (run * 0.5f) + Vector3{0, rise * 0.5f, 0}, {width + 1.0f, rise + 3.0f, run + 1.0f},
           yaw);
}

MapBox& LayoutKit::Prop(float x, float z, Vector3 size, uint16_t material, Surface surface, float baseY,
                        float yaw) {
    MapBox& b = Box({x, baseY + size.y * 0.5f, z}, size, material, surface, NavArea::NotWalkable);
    b.euler.y = yaw;
    return b;
}

void LayoutKit::ParkedCar(float x, float z, bool alongZ, uint16_t paint, const CarLook& look, float baseY) {
    // Built pointing along Z, then swapped to X when asked.
    auto at = [&](float dx, float dy, float dz) {
        // Swapping the X and Z offsets turns the car without any yaw: the bonnet's (0, 1, 1.55)
        // becomes (1.55, 1, 0). Sizes must be swapped the same way.
        return alongZ ? Vector3(x + dx, baseY + dy, z + dz) : Vector3(x + dz, baseY + dy, z + dx);
    };
    auto sized = [&](float sx, float sy, float sz) { return alongZ ? Vector3(sx, sy, sz) : Vector3(sz, sy, sx); };
    auto drawn = [&](Vector3 c, Vector3 size, uint16_t material) {
        MapBox& b = Box(c, size, material, Surface::Metal, NavArea::None);
        // No collider and area None keep these pieces out of both physics and the navigation
        // source.
        b.collider = false;
        return &b;
    };
    // The body carries the collider; it stands on the tyres.
    Box(at(0, 0.7f, 0), sized(1.9f, 0.7f, 4.3f), paint, Surface::Metal, NavArea::NotWalkable);
    drawn(at(0, 1.0f, 1.55f), sized(1.86f, 0.12f, 1.1f), paint);      // bonnet, a step above the body line
    drawn(at(0, 1.32f, -0.25f), sized(1.7f, 0.55f, 2.2f), look.glass);  // cabin
    drawn(at(0, 1.62f, -0.3f), sized(1.6f, 0.06f, 1.8f), paint);       // roof
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f}) drawn(at(side * 0.82f, 0.36f, end * 1.35f), sized(0.34f, 0.72f, 0.72f), look.tyre);
    for (float side : {-0.62f, 0.62f}) {
        drawn(at(side, 0.85f, 2.16f), sized(0.42f, 0.16f, 0.04f), look.headlight);
        drawn(at(side, 0.85f, -2.16f), sized(0.42f, 0.14f, 0.04f), look.taillight);
    }
    drawn(at(0, 0.45f, 2.18f), sized(1.95f, 0.16f, 0.08f), look.tyre);   // bumpers
    drawn(at(0, 0.45f, -2.18f), sized(1.95f, 0.16f, 0.08f), look.tyre);
}

void LayoutKit::Tree(float x, float z, float height, uint16_t trunk, uint16_t crown, float baseY) {
    Prop(x, z, {0.5f, height * 0.55f, 0.5f}, trunk, Surface::Dirt, baseY);
    // The crown spans 0.45 to 0.95 of the height and so overlaps the trunk, which ends at 0.55.
    MapBox& c = Box({x, baseY + height * 0.7f, z}, {height * 0.45f, height * 0.5f, height * 0.45f}, crown,
                    Surface::Dirt, NavArea::None);
    c.euler.y = 45.0f;
    c.collider = false;
}

// Cuts the slab into a grid along the holes' edges and lays one Floor per run of solid cells. A 10
// by 10 slab with the hole {4, 4, 6, 6} becomes four boxes: a full strip, two pieces beside the
// hole, and another full strip. x0 must not exceed x1, nor z0 exceed z1, because std::clamp needs
// ordered bounds.
void LayoutKit::FloorWithHoles(float x0, float z0, float x1, float z1, float topY, uint16_t material,
                               std::initializer_list<engine::Vector4> holes, Surface surface, NavArea area,
                               float thickness) {
    std::vector<float> xs{x0, x1}, zs{z0, z1};
    for (const auto& h : holes) {
        xs.push_back(std::clamp(h.x, x0, x1)), xs.push_back(std::clamp(h.z, x0, x1));
        zs.push_back(std::clamp(h.y, z0, z1)), zs.push_back(std::clamp(h.w, z0, z1));
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
    auto inHole = [&](float x, float z) {
        for (const auto& h : holes)
            if (x > h.x && x < h.z && z > h.y && z < h.w) return true;
        return false;
    };
    // Cells of the grid cut by the holes' edges, merged into runs along x.
    for (size_t j = 0; j + 1 < zs.size(); ++j) {
        const float zm = (zs[j] + zs[j + 1]) * 0.5f;
        size_t i = 0;
        while (i + 1 < xs.size()) {
            // The centre decides for the whole cell, because no hole edge crosses the inside of a
            // cell.
            if (inHole((xs[i] + xs[i + 1]) * 0.5f, zm)) {
                ++i;
                continue;
            }
            size_t k = i + 1;
            while (k + 1 < xs.size() && !inHole((xs[k] + xs[k + 1]) * 0.5f, zm)) ++k;
            Floor(xs[i], zs[j], xs[k], zs[j + 1], topY, material, surface, area, thickness);
            i = k;
        }
    }
}

void LayoutKit::NoLoot(Vector3 center, Vector3 size, float yaw) { _layout.noLootVolumes.push_back({center, size, yaw}); }

// The third number is the height and the fourth the step height. The blocking sheet in
// BuildNavSource relies on heights of at least 1.8 and steps of at most 1.2, so check it when
// changing them.
void AddStandardAgents(MapLayout& layout) {
    layout.agents.push_back({"Human", 0.4f, 1.8f, 0.45f, 45.0f});
    layout.agents.push_back({"Nextbot", 0.8f, 2.6f, 0.6f, 45.0f});
}

void AddGiantAgent(MapLayout& layout) { layout.agents.push_back({"Giant", 2.5f, 9.0f, 1.2f, 45.0f}); }

// Props are kept apart from the boxes: BuildMap instantiates a template by kind, so they add
// nothing to the box meshes or the navigation source.
void LayoutKit::ShootingProp(PropKind kind, float x, float z, float baseY, float yaw) {
    _layout.props.push_back({kind, {x, baseY, z}, yaw});
}

}  // namespace game

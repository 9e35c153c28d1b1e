/*
 * Answers questions about a finished layout: which index a material name has, how far the boxes
 * reach, and what fingerprint its navigation data has. Bounds works on the corners from
 * BoxCorners, so a turned box counts at its real extent, and KillVolumeFor builds on that result.
 * NavDigest is stored in the navigation file and compared on loading, so changing what it hashes,
 * or in which order, makes existing files read as outdated.
 */
#include "game/maps/MapLayout.h"

#include <algorithm>
#include <cstring>

#include "game/maps/MapGeometry.h"

namespace game {

const char* PropTemplate(PropKind kind) {
    switch (kind) {
        case PropKind::ExplosiveBarrel: return "Prefabs/Props/ExplosiveBarrel";
        case PropKind::GasTank: return "Prefabs/Props/GasTank";
        default: return "Prefabs/Props/Target";
    }
}

const char* SurfaceTag(Surface s) {
    switch (s) {
        case Surface::Concrete: return "Concrete";
        case Surface::Metal: return "Metal";
        case Surface::Dirt: return "Dirt";
        case Surface::Blood: return "Blood";
    }
    return "Concrete";
}

int MapLayout::FindMaterial(const std::string& name) const {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return static_cast<int>(i);
    return -1;
}

void MapLayout::Bounds(engine::Vector3& min, engine::Vector3& max) const {
    min = engine::Vector3(0);
    max = engine::Vector3(0);
    // The first corner replaces the zeros; otherwise a map far from the origin would have bounds
    // stretched to it. With no boxes both results stay zero.
    bool first = true;
    for (const MapBox& b : boxes) {
        engine::Vector3 corners[8];
        BoxCorners(b, corners);
        for (const auto& c : corners) {
            if (first) {
                min = max = c;
                first = false;
            }
            min = glm::min(min, c);
            max = glm::max(max, c);
        }
    }
}

namespace {
// FNV-1a over raw bytes; the digest only has to change when the input does.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void F(float v) { Bytes(&v, sizeof v); }
    void V(const engine::Vector3& v) { F(v.x), F(v.y), F(v.z); }
};
}  // namespace

uint64_t MapLayout::NavDigest() const {
    Digest d;
    const uint32_t version = 1;
    d.Bytes(&version, sizeof version);
    for (const MapBox& b : boxes) {
        // Boxes outside navigation are skipped, so moving mere decoration keeps a baked file
        // current.
        if (b.area == NavArea::None) continue;
        d.V(b.center), d.V(b.size), d.V(b.euler);
        const uint8_t area = static_cast<uint8_t>(b.area);
        d.Bytes(&area, 1);
    }
    // Yaw is left out here, as the bake also passes on only centre and size.
    for (const MapVolume& v : walkableVolumes) d.V(v.center), d.V(v.size);
    for (const MapAgent& a : agents) {
        d.Bytes(a.name.data(), a.name.size());
        d.F(a.radius), d.F(a.height), d.F(a.maxClimb), d.F(a.maxSlope);
    }
    return d.h;
}

MapVolume KillVolumeFor(const MapLayout& layout, float depth, float margin) {
    engine::Vector3 min, max;
    layout.Bounds(min, max);
    const float thickness = 20.0f;
    MapVolume v;
    v.size = {max.x - min.x + 2 * margin, thickness, max.z - min.z + 2 * margin};
    // With the lowest box at y = 0 and depth 8, the centre is at -18 and the volume spans -28 to
    // -8.
    v.center = {(min.x + max.x) * 0.5f, min.y - depth - thickness * 0.5f, (min.z + max.z) * 0.5f};
    return v;
}

}  // namespace game

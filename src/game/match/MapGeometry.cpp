/*
 * Turns a layout of rotated boxes into triangle meshes. AppendBox does the shared work of adding
 * one box to a mesh; BuildRenderMeshes calls it for visible boxes, grouped by material, and
 * BuildNavSource for boxes that matter to navigation.
 */
#include "game/match/MapGeometry.h"

#include <cmath>

namespace game {

using engine::Color;
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

engine::Quaternion BoxRotation(const MapBox& box) { return engine::Quat::Euler(box.euler); }

engine::Matrix4x4 BoxMatrix(const MapBox& box) { return engine::TRS(box.center, BoxRotation(box), box.size); }

// Z changes fastest and x slowest: corner 0 is the minimum on all three axes, and corner 5 is +x,
// -y, +z before rotation.
void BoxCorners(const MapBox& box, Vector3 out[8]) {
    const engine::Quaternion q = BoxRotation(box);
    const Vector3 h = box.size * 0.5f;
    int i = 0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            for (int z = -1; z <= 1; z += 2) out[i++] = box.center + q * Vector3(h.x * x, h.y * y, h.z * z);
}

// Adds 24 vertices and 36 indices after whatever the mesh holds. Corners are not shared between
// faces because each face needs its own normal and texture coordinates.
void AppendBox(MeshData& mesh, const MapBox& box, float uvScale, Color tint) {
    const engine::Quaternion q = BoxRotation(box);
    const Vector3 h = box.size * 0.5f;
    // For each face: outward axis, then a horizontal and a vertical tangent
    // (texture up follows world up on walls).
    struct Face { Vector3 n, u, v; };
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Face& f : faces) {
        const Vector3 c = f.n * h, u = f.u * h, v = f.v * h;
        // Full edge lengths make texture density independent of box size: the +z face of a 4 by 3
        // box spans 4 by 3, or 2 by 1.5 at uvScale 0.5.
        const float lu = glm::length(u) * 2.0f, lv = glm::length(v) * 2.0f;
        const Vector3 local[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
        const Vector2 uv[4] = {{0, 0}, {lu, 0}, {lu, lv}, {0, lv}};
        // Offset the texture by the box position so neighbouring boxes do not tile identically.
        const Vector2 shift{box.center.x * 0.37f + box.center.z * 0.11f, box.center.y * 0.5f};
        // Read before the four vertices are pushed, so the indices refer to this face.
        const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
        const Vector3 n = q * f.n;
        for (int k = 0; k < 4; ++k) {
            mesh.positions.push_back(box.center + q * local[k]);
            mesh.normals.push_back(n);
            mesh.uvs.push_back((uv[k] + shift) * uvScale);
            mesh.colors.push_back(tint);
        }
        // The tangents are chosen for texture direction, so u × v points inward on some faces,
        // such as +x. Swapping the index order there keeps every face counter-clockwise seen from
        // outside.
        const bool frontFacing = glm::dot(glm::cross(f.u, f.v), f.n) > 0.0f;
        if (frontFacing) {
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
}

// Result i belongs to material i. Unused materials keep an empty mesh, and boxes with an
// out-of-range material are left out.
std::vector<MeshData> BuildRenderMeshes(const MapLayout& layout) {
    std::vector<MeshData> meshes(layout.materials.size());
    for (const MapBox& b : layout.boxes) {
        if (!b.visible || b.material >= layout.materials.size()) continue;
        const MapMaterial& m = layout.materials[b.material];
        AppendBox(meshes[b.material], b, m.uvScale, Color::White());
    }
    return meshes;
}

NavSourceMesh BuildNavSource(const MapLayout& layout) {
    NavSourceMesh out;
    for (const MapBox& b : layout.boxes) {
        if (b.area == NavArea::None) continue;
        // Drawn-only boxes without colliders are not obstacles, except hidden
        // helper ramps that smooth stairs for agents.
        if (!b.collider && b.visible) continue;
        const size_t before = out.mesh.TriangleCount();
        AppendBox(out.mesh, b, 1.0f, Color::White());
        // Keeps one area per triangle: resize fills just the new slots, so a second box extends 12
        // entries to 24 without changing the first box's.
        out.areas.resize(out.mesh.TriangleCount(), b.area);
        (void)before;
    }
    out.mesh.uvs.clear();
    out.mesh.colors.clear();
    return out;
}

}  // namespace game

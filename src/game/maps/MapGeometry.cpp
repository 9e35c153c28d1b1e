#include "game/maps/MapGeometry.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Color;
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

engine::Quaternion BoxRotation(const MapBox& box) { return engine::Quat::Euler(box.euler); }

engine::Matrix4x4 BoxMatrix(const MapBox& box) { return engine::TRS(box.center, BoxRotation(box), box.size); }

void BoxCorners(const MapBox& box, Vector3 out[8]) {
    const engine::Quaternion q = BoxRotation(box);
    const Vector3 h = box.size * 0.5f;
    int i = 0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            for (int z = -1; z <= 1; z += 2) out[i++] = box.center + q * Vector3(h.x * x, h.y * y, h.z * z);
}

void AppendBox(MeshData& mesh, const MapBox& box, float uvScale, Color tint, float maxCell) {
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
    // Offset the texture by the box position so neighbouring boxes do not tile identically.
    const Vector2 shift{box.center.x * 0.37f + box.center.z * 0.11f, box.center.y * 0.5f};
    for (const Face& f : faces) {
        const Vector3 c = f.n * h, u = f.u * h, v = f.v * h;
        const float lu = glm::length(u) * 2.0f, lv = glm::length(v) * 2.0f;
        const int nu = maxCell > 0.0f ? std::max(1, int(std::ceil(lu / maxCell))) : 1;
        const int nv = maxCell > 0.0f ? std::max(1, int(std::ceil(lv / maxCell))) : 1;
        const Vector3 n = q * f.n;
        const bool frontFacing = glm::dot(glm::cross(f.u, f.v), f.n) > 0.0f;
        const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i) {
                const float a = float(i) / nu, b = float(j) / nv;
                const Vector3 local = c + u * (2.0f * a - 1.0f) + v * (2.0f * b - 1.0f);
                mesh.positions.push_back(box.center + q * local);
                mesh.normals.push_back(n);
                mesh.uvs.push_back((Vector2(lu * a, lv * b) + shift) * uvScale);
                mesh.colors.push_back(tint);
            }
        const uint32_t row = uint32_t(nu + 1);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const uint32_t p0 = base + uint32_t(j) * row + uint32_t(i), p1 = p0 + 1, p2 = p1 + row, p3 = p0 + row;
                if (frontFacing) mesh.indices.insert(mesh.indices.end(), {p0, p1, p2, p0, p2, p3});
                else mesh.indices.insert(mesh.indices.end(), {p0, p2, p1, p0, p3, p2});
            }
    }
}

std::vector<MeshData> BuildRenderMeshes(const MapLayout& layout) {
    std::vector<MeshData> meshes(layout.materials.size());
    for (const MapBox& b : layout.boxes) {
        if (!b.visible || b.material >= layout.materials.size()) continue;
        const MapMaterial& m = layout.materials[b.material];
        AppendBox(meshes[b.material], b, m.uvScale, Color::White(), kRenderCellMetres);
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
        AppendBox(out.mesh, b, 1.0f, Color::White());
        out.areas.resize(out.mesh.TriangleCount(), b.area);
        // Voxelised boxes are hollow: the floor under a solid box taller than an
        // agent would become a walkable island inside it. A blocking sheet 1.4 m
        // above the box's bottom leaves that floor too little head room for any
        // agent (the shortest is 1.8 m) and sits above every agent's step height
        // (the highest is 1.2 m), so it is never taken for a walkable ledge.
        constexpr float lift = 1.4f;
        if (b.collider && b.size.y > 1.8f) {
            MapBox sheet = b;
            const engine::Quaternion q = BoxRotation(b);
            sheet.center = b.center + q * Vector3{0, -b.size.y * 0.5f + lift, 0};
            sheet.size = {b.size.x * 0.98f, 0.0f, b.size.z * 0.98f};
            const uint32_t base = uint32_t(out.mesh.positions.size());
            const Vector3 hx = q * Vector3{sheet.size.x * 0.5f, 0, 0}, hz = q * Vector3{0, 0, sheet.size.z * 0.5f};
            for (const Vector3& corner : {-hx - hz, hx - hz, hx + hz, -hx + hz}) {
                out.mesh.positions.push_back(sheet.center + corner);
                out.mesh.normals.push_back(q * Vector3{0, 1, 0});
            }
            // Facing up (front face (b-a)x(c-a) along +Y): 0, 2, 1 and 0, 3, 2 for this corner order.
            out.mesh.indices.insert(out.mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            out.areas.resize(out.mesh.TriangleCount(), NavArea::NotWalkable);
        }
    }
    out.mesh.uvs.clear();
    out.mesh.colors.clear();
    return out;
}

}  // namespace game

/*
 * Turns one mesh into a small shaded picture: vertices are rotated into view space, scaled to fit
 * a square cell, then each triangle is filled pixel by pixel against a depth buffer. Normals come
 * from the unrotated positions, while coverage and depth use the projected ones, so the light
 * turns with the model. The depth buffer lives for one call only; drawing a second mesh into the
 * same cell paints over the first whatever their depths.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {

using engine::Vector3;

void RenderMesh(Canvas& canvas, const engine::MeshData& mesh, int ox, int oy, int size, float yaw,
                const engine::ImageData* texture) {
    if (mesh.positions.empty() || mesh.indices.size() < 3) return;
    const float ya = yaw * engine::Mathf::Deg2Rad, pa = 25.0f * engine::Mathf::Deg2Rad;
    auto view = [&](Vector3 p) {
        // Rotate about Y, then tilt about X; the viewer looks along +Z (left-handed).
        const float x = p.x * std::cos(ya) - p.z * std::sin(ya);
        const float z0 = p.x * std::sin(ya) + p.z * std::cos(ya);
        const float y = p.y * std::cos(pa) - z0 * std::sin(pa);
        const float z = p.y * std::sin(pa) + z0 * std::cos(pa);
        return Vector3(x, y, z);
    };
    std::vector<Vector3> v(mesh.positions.size());
    Vector3 mn(1e9f), mx(-1e9f);
    for (size_t i = 0; i < v.size(); ++i) {
        v[i] = view(mesh.positions[i]);
        mn = glm::min(mn, v[i]);
        mx = glm::max(mx, v[i]);
    }
    // The larger of width and height decides the fit; the 1e-4 floor keeps the division below
    // finite for a mesh that projects to a point.
    const float extent = std::max({mx.x - mn.x, mx.y - mn.y, 1e-4f});
    // Size 128 and extent 2 give 57.6 pixels per unit: the mesh spans 115.2 pixels and leaves 6.4
    // free on each side.
    const float scale = float(size) * 0.9f / extent;
    const Vector2 centre((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f);
    std::vector<Vector3> s(v.size());
    // Y is subtracted because canvas rows grow downward; z stays in view units, as only its order
    // matters.
    for (size_t i = 0; i < v.size(); ++i)
        s[i] = {ox + size * 0.5f + (v[i].x - centre.x) * scale, oy + size * 0.5f - (v[i].y - centre.y) * scale, v[i].z};
    std::vector<float> depth(size_t(size) * size, std::numeric_limits<float>::max());
    const Vector3 light = glm::normalize(Vector3(0.35f, 0.8f, 0.5f));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        Vector3 n = glm::cross(mesh.positions[i1] - mesh.positions[i0], mesh.positions[i2] - mesh.positions[i0]);
        if (glm::length(n) < 1e-9f) continue;
        n = glm::normalize(n);
        const float lit = 0.45f + 0.55f * std::max(0.0f, glm::dot(n, light));
        // The first corner colours the whole triangle.
        Color base = mesh.colors.empty() ? Color(0.8f, 0.8f, 0.8f, 1) : mesh.colors[i0];
        const Vector3 a = s[i0], b = s[i1], c = s[i2];
        const int x0 = std::max(ox, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(ox + size - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(oy, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(oy + size - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-6f) continue;
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const float fx = px + 0.5f, fy = py + 0.5f;
                // Dividing by the signed area makes the weights positive inside for either
                // winding, so back faces are drawn too and depth alone hides them.
                const float w0 = ((b.x - fx) * (c.y - fy) - (b.y - fy) * (c.x - fx)) / area;
                const float w1 = ((c.x - fx) * (a.y - fy) - (c.y - fy) * (a.x - fx)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                float& d = depth[size_t(py - oy) * size + (px - ox)];
                if (z >= d) continue;
                d = z;
                Color col = base;
                if (texture && !mesh.uvs.empty()) {
                    const Vector2 uv = mesh.uvs[i0] * w0 + mesh.uvs[i1] * w1 + mesh.uvs[i2] * w2;
                    const Color tc = texture->GetPixel(int(uv.x * (texture->width - 1)), int(uv.y * (texture->height - 1)));
                    col = Mix(col, tc, tc.a);
                }
                canvas.Set(px, py, {col.r * lit, col.g * lit, col.b * lit, 1});
            }
    }
}

}  // namespace content

/*
 * Checks, measures, merges and shades triangle meshes, and reads and writes single pixels of RGBA8
 * images. The mesh methods work on parallel arrays in which one index addresses a vertex's
 * position, normal, uv and colour, so optional arrays are either empty or padded to full length.
 * Append and ComputeNormals don't check indices; IsValid does.
 */
#include "engine/core/MeshData.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

bool MeshData::IsValid() const {
    const size_t n = positions.size();
    if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n) ||
        (!colors.empty() && colors.size() != n) || indices.size() % 3 != 0)
        return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    // Widening to size_t keeps the 32-bit sum from wrapping around and passing the test.
    for (const auto& s : submeshes)
        if (size_t(s.firstIndex) + s.indexCount > indices.size()) return false;
    return true;
}

void MeshData::Bounds(Vector3& min, Vector3& max) const {
    if (positions.empty()) {
        min = max = Vector3(0);
        return;
    }
    min = max = positions[0];
    for (const auto& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

void MeshData::Append(const MeshData& o, const Matrix4x4& m) {
    const uint32_t base = uint32_t(positions.size());
    const uint32_t firstIndex = uint32_t(indices.size());
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale;
    // it needs an invertible m.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool hadNormals = !normals.empty() || positions.empty();
    for (const auto& p : o.positions) positions.push_back(Vector3(m * Vector4(p, 1.0f)));
    // Pads whichever side lacks the attribute: 4 vertices without uvs plus 3 with them give four
    // fallbacks, then the three values. It must run after the positions are appended, since their
    // new count sets the final length.
    auto fill = [&](auto& dst, const auto& src, auto fallback) {
        if (src.empty() && dst.empty()) return;
        dst.resize(base, fallback);
        if (src.empty()) dst.resize(positions.size(), fallback);
        else for (const auto& v : src) dst.push_back(v);
    };
    if (hadNormals || !o.normals.empty()) {
        std::vector<Vector3> n2;
        for (const auto& n : o.normals) n2.push_back(glm::normalize(nm * n));
        fill(normals, n2, Vector3(0, 1, 0));
    }
    fill(uvs, o.uvs, Vector2(0));
    fill(colors, o.colors, Color::White());
    for (uint32_t i : o.indices) indices.push_back(base + i);
    if (!o.submeshes.empty() || !submeshes.empty()) {
        // Triangles that had no submesh get their own range first: 6 existing indices plus an
        // appended submesh {0, 3} give {0, 6} and {6, 3}.
        if (submeshes.empty()) submeshes.push_back({0, firstIndex});
        if (o.submeshes.empty()) submeshes.push_back({firstIndex, uint32_t(o.indices.size())});
        else for (auto s : o.submeshes) submeshes.push_back({firstIndex + s.firstIndex, s.indexCount});
    }
}

void MeshData::ComputeNormals() {
    if (normals.size() == positions.size()) return;
    normals.assign(positions.size(), Vector3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vector3& a = positions[indices[t]];
        const Vector3 n = glm::cross(positions[indices[t + 1]] - a, positions[indices[t + 2]] - a);
        // The cross product's length is twice the triangle's area, so larger faces weigh more at
        // shared vertices. Vertices no triangle uses keep a zero normal.
        for (int k = 0; k < 3; ++k) normals[indices[t + size_t(k)]] += n;
    }
    for (auto& n : normals) n = Vec3::Normalized(n);
}

Color ImageData::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // Four bytes per pixel: at width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return Color::Bytes(p[0], p[1], p[2], p[3]);
}

void ImageData::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 128.
    auto b = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = b(c.r);
    p[1] = b(c.g);
    p[2] = b(c.b);
    p[3] = b(c.a);
}

}  // namespace engine

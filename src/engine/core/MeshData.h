#pragma once
/// Triangle geometry as plain CPU data, shared by the modules that use meshes:
/// drawing, mesh colliders, navigation baking and the content generators.
/// Indices are triangles (3 per face, counter-clockwise seen from the front in
/// this left-handed space means clockwise on screen: front faces are the ones
/// whose (b-a)x(c-a) points toward the viewer). Submeshes index materials.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  ///< empty, or one per position
    std::vector<Vector2> uvs;      ///< empty, or one per position
    std::vector<Color> colors;     ///< empty, or one per position (vertex tint)
    std::vector<uint32_t> indices;
    /// Index ranges per material slot; empty means one submesh over all indices.
    struct Submesh { uint32_t firstIndex = 0, indexCount = 0; };
    std::vector<Submesh> submeshes;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    /// True when every array has a consistent length and every index is in range.
    bool IsValid() const;
    /// Axis-aligned bounds of the positions (zero box when empty).
    void Bounds(Vector3& min, Vector3& max) const;
    /// Appends another mesh, transformed by `m` (its normals by m's rotation).
    void Append(const MeshData& other, const Matrix4x4& m = Matrix4x4(1.0f));
    /// Flat per-face normals where none are given.
    void ComputeNormals();
};

/// An RGBA8 picture, rows from the top. Shared by drawing, the UI and the generators.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes
    bool IsValid() const { return width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height) * 4; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
};

}  // namespace engine

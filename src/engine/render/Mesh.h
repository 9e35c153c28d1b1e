#pragma once
/// A mesh on the GPU, made from MeshData (positions, normals, uvs, colours,
/// submeshes), and the procedural shapes every module can build headless.
#include <cstdint>
#include <memory>

#include "engine/core/MeshData.h"

namespace engine {

class Mesh {
public:
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// A mesh of the data (missing normals are computed); nullptr and one log line
    /// when the data is invalid or empty. The data is kept (bounds, colliders).
    static std::shared_ptr<Mesh> Create(MeshData data);

    const MeshData& Data() const { return _data; }
    /// Local axis-aligned bounds.
    const Vector3& BoundsMin() const { return _min; }
    const Vector3& BoundsMax() const { return _max; }
    /// Submeshes (at least one); each is drawn with the renderer's material of the same index.
    int SubmeshCount() const { return int(_submeshes.size()); }
    const MeshData::Submesh& Submesh(int i) const { return _submeshes[size_t(i)]; }

    /// GL vertex array for engine code; uploads on first use; 0 without graphics.
    uint32_t NativeVertexArray();

private:
    Mesh() = default;
    MeshData _data;
    std::vector<MeshData::Submesh> _submeshes;
    Vector3 _min{0}, _max{0};
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    uint32_t _generation = 0;  // graphics context the GL objects belong to
};

using MeshPtr = std::shared_ptr<Mesh>;

/// Procedural shapes, centred on the origin, with normals and uvs. Sizes in metres.
namespace Primitives {
/// A box of the given size (flat faces, uv 0..1 on each face).
MeshData Box(const Vector3& size = Vector3(1));
/// A plane in XZ facing +Y, `subdivisions` quads a side, uvs tiled `uvTiling` times.
MeshData Plane(float width = 10, float depth = 10, int subdivisions = 1, float uvTiling = 1);
/// A quad in XY facing -Z (toward a camera looking along +Z).
MeshData Quad(float width = 1, float height = 1);
/// A cylinder along Y with caps; segments clamped to 3..128.
MeshData Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
/// A UV sphere; segments clamped to 3..128, rings to 2..128.
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// A capsule along Y of total height `height` (at least 2 radii).
MeshData Capsule(float radius = 0.5f, float height = 2, int segments = 24, int rings = 8);
}  // namespace Primitives

}  // namespace engine

#pragma once
/// Bakes navigation data from triangle geometry: every source is a mesh placed
/// by a matrix with an area (or one area per triangle); box volumes re-mark the
/// area of the walkable surface inside them. Triangles count as floor when their
/// front face (b-a)x(c-a) points up within the agent's slope.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

/// One piece of geometry to bake. The mesh is read during the bake only (not owned).
struct NavMeshBuildSource {
    const MeshData* mesh = nullptr;
    /// Places the mesh in the world.
    Matrix4x4 transform{1.0f};
    /// Area index of every triangle (NavMesh::GetAreaFromName); "Not Walkable" makes a blocker.
    int area = 0;
    /// Optional: one area per triangle, overriding `area`.
    std::vector<int> triangleAreas;
};

/// A box volume that sets the area of the walkable surface inside it
/// (axis-aligned, world space). "Not Walkable" cuts a hole kept one agent radius away.
struct NavMeshBuildMarkup {
    Vector3 center{0};
    Vector3 size{1};
    int area = 0;
};

class NavMeshBuilder {
public:
    /// Bakes one agent type's data. Bad input (a missing or invalid mesh, NaN
    /// positions, an area outside 0..NavMesh::MaxAreas-1, no triangles at all,
    /// bad settings) logs one line and returns nullptr. A bake that finds no
    /// walkable floor returns data with no layers (queries find nothing).
    static std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                         const std::vector<NavMeshBuildSource>& sources,
                                                         const std::vector<NavMeshBuildMarkup>& markups = {});
    /// One mesh in world space with one area.
    static std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                         const MeshData& mesh, int area = 0);
};

}  // namespace engine

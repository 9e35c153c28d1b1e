#pragma once
/// Triangle data made from a MapLayout: one mesh per material for drawing and
/// one tagged mesh for navigation baking. Pure CPU work, no engine systems.
#include <vector>

#include "engine/core/Core.h"
#include "game/maps/MapLayout.h"

namespace game {

/// World matrix of a box: a unit cube centred on the origin scaled to size,
/// turned and moved.
engine::Matrix4x4 BoxMatrix(const MapBox& box);
/// The eight corners of a box in world space.
void BoxCorners(const MapBox& box, engine::Vector3 out[8]);
/// The box's rotation.
engine::Quaternion BoxRotation(const MapBox& box);
/// The largest side of a drawn face cell, metres: light and fog are worked out per
/// vertex, so a big face is cut into cells and a floor's near part shows its own
/// colour instead of its far corners' fog.
constexpr float kRenderCellMetres = 8.0f;
/// Appends a box's six faces (normals, metre-based UVs) to `mesh`; with `maxCell` > 0
/// each face is cut into a grid of cells no longer than that (metres) on a side.
void AppendBox(engine::MeshData& mesh, const MapBox& box, float uvScale, engine::Color tint, float maxCell = 0.0f);

/// Drawn meshes, one per material index (empty meshes for unused materials).
std::vector<engine::MeshData> BuildRenderMeshes(const MapLayout& layout);

/// Input of the navigation bake: every box that navigation sees, as
/// triangles, with one NavArea per triangle.
struct NavSourceMesh {
    engine::MeshData mesh;
    std::vector<NavArea> areas;  ///< one per triangle
};
NavSourceMesh BuildNavSource(const MapLayout& layout);

}  // namespace game

#pragma once
/// Triangle data made from a MapLayout: one mesh per material for drawing and
/// one tagged mesh for navigation baking. Pure CPU work, no engine systems.
#include <vector>

#include "engine/core/MeshData.h"
#include "game/maps/MapLayout.h"

namespace game {

/// World matrix of a box: a unit cube centred on the origin scaled to size,
/// turned and moved.
engine::Matrix4x4 BoxMatrix(const MapBox& box);
/// The eight corners of a box in world space.
void BoxCorners(const MapBox& box, engine::Vector3 out[8]);
/// The box's rotation.
engine::Quaternion BoxRotation(const MapBox& box);
/// Appends a box's six faces (24 vertices, normals, metre-based UVs) to `mesh`.
void AppendBox(engine::MeshData& mesh, const MapBox& box, float uvScale, engine::Color tint);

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

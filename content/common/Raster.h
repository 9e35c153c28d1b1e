#pragma once
// A tiny software rasterizer for contact sheets: orthographic three-quarter view,
// flat shading, depth buffer. Not used by the game.
#include "Canvas.h"
#include "engine/core/MeshData.h"

namespace content {

/// Draws `mesh` fitted into the square cell (x, y, size) of `canvas`, seen from
/// the front (+Z) a little to the side and above. `texture` (optional) tints faces that have uvs.
void RenderMesh(Canvas& canvas, const engine::MeshData& mesh, int x, int y, int size, float yawDegrees = 215.0f,
                const engine::ImageData* texture = nullptr);

}  // namespace content

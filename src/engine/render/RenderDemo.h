#pragma once
/// The built-in test scene (--render-demo): lit boxes on a checkered floor,
/// billboards that face the camera, particles, a line, a health bar, an
/// outlined box behind a wall, and a tinted frame (the colour filter).
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

class Camera;

/// Where the demo put its elements (world points at their centres), so checks
/// can project them with the camera and look at the pixels there.
struct RenderDemoLayout {
    Camera* camera = nullptr;
    Vector3 redBox, greenBox, blueBox;
    Vector3 floorCellA, floorCellB;  ///< centres of two neighbouring checker cells
    Vector3 billboard;               ///< a fully billboarded face, turned edge-on by its object
    Vector3 uprightBillboard;        ///< a face that turns around Y only
    Vector3 particles;
    Vector3 lineMiddle;
    Vector3 sky;                     ///< a point far up in empty sky
    Color tint;                      ///< the colour filter the demo sets
};

/// Fills the scene with the demo and returns its layout.
RenderDemoLayout BuildRenderDemo(Scene& scene);

}  // namespace engine

#pragma once
/// The built-in test scene (--render-demo): lit boxes on a checkered floor,
/// billboards that face the camera, particles, a line and a tinted frame.
#include "engine/core/Scene.h"

namespace engine {

/// Fills the scene with the demo. Known places of the 1280x720 picture are
/// listed in RenderDemo.cpp (the drawing tests check their colours).
void BuildRenderDemo(Scene& scene);

}  // namespace engine

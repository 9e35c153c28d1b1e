#include "engine/render/RenderDemo.h"

namespace engine {
void BuildRenderDemo(Scene&) {}
}  // namespace engine

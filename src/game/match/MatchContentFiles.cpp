// The model side of MatchContent: reads merged meshes through the resource loader.
#include "engine/resources/Resources.h"

namespace game {

std::shared_ptr<const engine::MeshData> LoadMergedModel(const std::string& name) {
    return engine::Resources::LoadMesh(name);
}

}  // namespace game

#include "game/tools/SceneObjectsTools.h"

#include "engine/core/Core.h"

namespace game {

int SceneObjectsTools::DestroyChilds(engine::Transform& from) {
    // Copy: the list must not change under us while destruction is queued.
    const std::vector<engine::GameObject*> children = from.GetGameObject()->Children();
    for (engine::GameObject* child : children) engine::Destroy(child);
    return static_cast<int>(children.size());
}

}  // namespace game

#include "game/tools/SceneObjectsTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace game {

int SceneObjectsTools::DestroyChilds(engine::Transform& from) {
    // Copy: the list must not change under us while destruction is queued.
    const std::vector<engine::GameObject*> children = from.GetGameObject()->Children();
    for (engine::GameObject* child : children) engine::Destroy(child);
    return static_cast<int>(children.size());
}

}  // namespace game

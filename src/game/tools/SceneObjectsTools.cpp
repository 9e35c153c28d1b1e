/*
 * Helpers that clear an object's children and spawn effects that remove themselves.
 */
#include "game/tools/SceneObjectsTools.h"

#include "engine/core/Core.h"
#include "engine/resources/Resources.h"

namespace game {

int SceneObjectsTools::DestroyChilds(engine::Transform& from) {
    // Copy: the list must not change under us while destruction is queued.
    const std::vector<engine::GameObject*> children = from.GetGameObject()->Children();
    for (engine::GameObject* child : children) engine::Destroy(child);
    return static_cast<int>(children.size());
}

engine::GameObject* SceneObjectsTools::SpawnEffect(const std::string& path, const engine::Vector3& position,
                                                   float lifetime) {
    // Asking first keeps an unregistered effect silent; callers must accept nullptr.
    if (!engine::Resources::HasTemplate(path)) return nullptr;
    engine::GameObject* effect = engine::Resources::Instantiate(path, nullptr, position);
    // The effect is already scheduled for destruction when returned, so callers should not hold
    // the pointer beyond its lifetime.
    if (effect) engine::Destroy(effect, lifetime);
    return effect;
}

}  // namespace game

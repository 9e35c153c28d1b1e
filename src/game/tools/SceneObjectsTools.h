#pragma once
/// Scene object helpers.
#include <string>

#include "engine/core/Core.h"

namespace game {

class SceneObjectsTools {
public:
    /// Destroys every child object of `from` (at the end of the frame) and returns how many there were.
    static int DestroyChilds(engine::Transform& from);
    /// Creates a registered effect template at `position` (no rotation) at the scene root and
    /// destroys it after `lifetime` seconds; nothing (and no log line) when the template is not
    /// registered.
    static engine::GameObject* SpawnEffect(const std::string& path, const engine::Vector3& position, float lifetime);
};

}  // namespace game

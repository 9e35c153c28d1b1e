#pragma once
/// Overlap queries. Defined together with the physics module.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine { class Collider; }

namespace game {

class PhysicsTools {
public:
    /// Every collider overlapping the sphere, on all layers.
    static std::vector<engine::Collider*> CheckTrigger(const engine::Vector3& point, float radius);
    /// Colliders overlapping the sphere on the layers of `mask`; when `tag` is not
    /// empty only those with that tag, in the order the query returns them.
    static std::vector<engine::Collider*> CheckTrigger(const engine::Vector3& point, float radius, uint32_t mask,
                                                       const std::string& tag);
};

}  // namespace game

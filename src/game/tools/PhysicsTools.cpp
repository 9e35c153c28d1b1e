/*
 * Sphere overlap queries with an optional tag filter; the short form passes all layers and an
 * empty tag to the long one.
 */
#include "game/tools/PhysicsTools.h"

#include "engine/physics/Physics.h"

namespace game {

using namespace engine;

std::vector<Collider*> PhysicsTools::CheckTrigger(const Vector3& point, float radius) {
    return CheckTrigger(point, radius, uint32_t(Physics::AllLayers), std::string());
}

std::vector<Collider*> PhysicsTools::CheckTrigger(const Vector3& point, float radius, uint32_t mask,
                                                  const std::string& tag) {
    std::vector<Collider*> found = Physics::OverlapSphere(point, radius, int(mask));
    // An empty tag means no filtering, not a search for untagged colliders.
    if (tag.empty()) return found;
    std::vector<Collider*> tagged;
    for (Collider* c : found)
        if (c->CompareTag(tag)) tagged.push_back(c);
    return tagged;
}

}  // namespace game

/*
 * Ties the obstacle's time in the NavigationSystem to being enabled: enabling registers it,
 * disabling or destroying withdraws it if the system still exists.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

void NavMeshObstacle::OnEnable() { GetScene().System<NavigationSystem>().RegisterObstacle(this); }

void NavMeshObstacle::OnDisable() {
    _carved = false;
    if (auto* s = GetScene().FindSystem<NavigationSystem>()) s->UnregisterObstacle(this);
}

void NavMeshObstacle::OnDestroy() { OnDisable(); }

}  // namespace engine

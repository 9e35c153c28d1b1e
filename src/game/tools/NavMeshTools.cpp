/*
 * Picks random mesh points by trial: each try draws a point in a sphere, snaps it to the mesh and
 * takes the first that qualifies.
 */
#include "game/tools/NavMeshTools.h"

#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"

namespace game {

using namespace engine;

Vector3 NavMeshTools::RandomPoint(const Vector3& point, float radius, const std::string& area,
                                  const Vector3* mustReach) {
    const int areaIndex = NavMesh::GetAreaFromName(area);
    if (areaIndex < 0) return point;
    // The area index becomes a bit, so index 3 gives mask 8 and the queries consider that area
    // alone.
    const int mask = 1 << areaIndex;
    constexpr float snapDistance = 50.0f;
    if (!mustReach) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            NavMeshHit hit;
            if (NavMesh::SamplePosition(point + Random::InsideUnitSphere() * radius, hit, snapDistance, mask))
                return hit.position;
        }
        // This is the unsnapped input, so it may lie off the mesh.
        return point;
    }
    const Vector3 target = *mustReach;
    for (int attempt = 0; attempt < 100; ++attempt) {
        NavMeshHit hit;
        if (!NavMesh::SamplePosition(point + Random::InsideUnitSphere() * radius, hit, snapDistance, mask)) continue;
        NavMeshPath path;
        // A path can be found yet stop short of the target, so its status is checked too.
        if (NavMesh::CalculatePath(hit.position, target, mask, path) && path.status == NavMeshPathStatus::PathComplete)
            return hit.position;
    }
    return point;
}

int NavMeshTools::AgentTypeNamed(const std::string& name) {
    for (int i = 0; i < NavMesh::GetSettingsCount(); ++i)
        if (NavMesh::GetSettingsByIndex(i).name == name) return NavMesh::GetSettingsByIndex(i).agentTypeID;
    return NavMesh::AnyAgentType;
}

}  // namespace game

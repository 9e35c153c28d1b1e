#pragma once
/// Random navigation-mesh points. Defined together with the navigation module.
#include <string>

#include "engine/core/Core.h"

namespace game {

class NavMeshTools {
public:
    /// A point of the navigation area `area` near `point` (within `radius`, snapped
    /// to the mesh within 50 units): up to 20 tries, or with `mustReach` up to 100
    /// tries that also need a complete path to that point. Falls back to `point`.
    static engine::Vector3 RandomPoint(const engine::Vector3& point, float radius, const std::string& area,
                                       const engine::Vector3* mustReach = nullptr);
    /// The agent type of the navigation settings named `name` ("Giant"), or
    /// NavMesh::AnyAgentType when the loaded map bakes none.
    static int AgentTypeNamed(const std::string& name);
};

}  // namespace game

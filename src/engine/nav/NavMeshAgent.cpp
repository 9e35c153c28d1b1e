/*
 * Puts the agent's commands and queries through to the scene's NavigationSystem, which is a friend
 * and works on the private state kept in the agent. Registration follows enabling and disabling,
 * and requests reach the system only while the agent is active and enabled. Otherwise the queries
 * give a neutral value such as 0, an empty path or PathInvalid. hasPath, isOnNavMesh and
 * nextPosition skip the system and read the stored state directly.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

NavigationSystem* NavMeshAgent::System() const { return &GetScene().System<NavigationSystem>(); }

void NavMeshAgent::OnEnable() { System()->RegisterAgent(this); }

void NavMeshAgent::OnDisable() {
    // FindSystem can give null, so disabling also works without a navigation system. OnDestroy
    // runs this again.
    if (auto* s = GetScene().FindSystem<NavigationSystem>()) s->UnregisterAgent(this);
}

void NavMeshAgent::OnDestroy() { OnDisable(); }

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!IsActiveAndEnabled()) {
        _offMesh.Error("Navigation: agent on {0} cannot take a destination: it is disabled", Name());
        return false;
    }
    return System()->AgentSetDestination(*this, target);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!IsActiveAndEnabled()) return false;
    return System()->AgentWarp(*this, position);
}

void NavMeshAgent::ResetPath() {
    if (IsActiveAndEnabled()) System()->AgentResetPath(*this);
    // Cleared even while disabled, so hasPath is false afterwards in either state.
    _hasDestination = false;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    _isStopped = stopped;
    if (IsActiveAndEnabled()) System()->AgentSetStopped(*this, stopped);
}

float NavMeshAgent::remainingDistance() const {
    return IsActiveAndEnabled() ? System()->AgentRemainingDistance(*this) : 0.0f;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return IsActiveAndEnabled() ? System()->AgentPathStatus(*this) : NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::pathPending() const { return IsActiveAndEnabled() && System()->AgentPathPending(*this); }

bool NavMeshAgent::hasPath() const { return _instance != 0 && _hasDestination && !_failed; }

bool NavMeshAgent::isOnNavMesh() const { return _instance != 0 && _crowdIndex >= 0; }

Vector3 NavMeshAgent::velocity() const {
    return IsActiveAndEnabled() ? System()->AgentVelocity(*this) : Vector3(0);
}

Vector3 NavMeshAgent::nextPosition() const { return _instance != 0 ? _position : GetTransform()->Position(); }

NavMeshPath NavMeshAgent::path() const {
    return IsActiveAndEnabled() ? System()->AgentPath(*this) : NavMeshPath{};
}

}  // namespace engine

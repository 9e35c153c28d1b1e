#pragma once
/// A walker on the navigation mesh (a crowd agent). It places itself on the mesh
/// of its agent type when enabled, follows paths to its destination with its
/// speed and acceleration, avoids other agents, and moves and turns its
/// object's transform every frame (after Update). Moving the transform from
/// outside teleports the agent there (as Warp). An agent that is not on a mesh
/// logs once and does nothing.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
public:
    // ---- Settings (take effect on the next frame) --------------------------------------------
    /// Agent type (NavMeshBuildSettings::agentTypeID); changing it re-places the agent.
    int agentTypeID = 0;
    /// Metres per second at full speed.
    float speed = 3.5f;
    /// Metres per second squared.
    float acceleration = 8.0f;
    /// Degrees per second the transform turns toward its motion.
    float angularSpeed = 120.0f;
    /// The agent stops when its remaining distance is at most this (metres).
    float stoppingDistance = 0.0f;
    /// Brake so as to stop inside the stopping distance (off: full speed until the last two radii, then the crowd brakes).
    bool autoBraking = true;
    /// Areas the agent may walk (1 << area bits).
    int areaMask = NavMesh::AllAreas;
    /// Metres; used for avoidance (the mesh keeps its type's radius).
    float radius = 0.5f;
    float height = 2.0f;
    /// Write the simulated position / rotation to the transform.
    bool updatePosition = true;
    bool updateRotation = true;

    // ---- Commands ------------------------------------------------------------------------------
    /// Asks for a path to `target` (computed over the next frames). False (and one
    /// log line per agent) when the agent is not on a mesh or the point is bad.
    bool SetDestination(const Vector3& target);
    /// Moves the agent at once to the mesh point nearest `position` (within a few
    /// metres), dropping its path. False when there is no mesh there.
    bool Warp(const Vector3& position);
    /// Drops the path; the agent brakes to a stop.
    void ResetPath();

    // ---- State ---------------------------------------------------------------------------------
    Vector3 destination() const { return _destination; }
    bool isStopped() const { return _isStopped; }
    /// Stopped agents keep their path but brake and stand.
    void SetIsStopped(bool stopped);
    /// Metres along the path to its end (a partial path's reachable end); 0 without
    /// a destination, INFINITY while the path is pending or could not be found.
    float remainingDistance() const;
    NavMeshPathStatus pathStatus() const;
    /// A path was asked for and is not computed yet.
    bool pathPending() const;
    bool hasPath() const;
    bool isOnNavMesh() const;
    /// Metres per second of the simulated agent.
    Vector3 velocity() const;
    /// The simulated position (equals the transform's when updatePosition holds).
    Vector3 nextPosition() const;
    /// The path currently followed, from the agent's position (debug drawing).
    NavMeshPath path() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    NavigationSystem* System() const;

    // Kept by the system.
    int _instance = 0;       // NavMeshDataInstance id the agent stands on, 0: off mesh
    int _crowdIndex = -1;
    int _placedType = 0;     // agentTypeID the agent was placed with
    uint32_t _writtenStamp = 0;
    bool _stampValid = false;
    LogOnce _offMesh;  // rearmed once the agent stands on a mesh again
    bool _hasDestination = false;
    bool _arrived = false;
    bool _isStopped = false;
    bool _failed = false;    // no path could be asked for the current destination
    bool _placeRequested = false;
    bool _targetOffMesh = false;  // the destination is far from the mesh: the path can only be partial
    float _retryTimer = 0.0f;
    float _remaining = INFINITY;  // path length left, as of this frame's update
    Vector3 _destination{0};
    Vector3 _position{0};
    Vector3 _writtenPosition{0};  // where the system last put the transform
};

}  // namespace engine

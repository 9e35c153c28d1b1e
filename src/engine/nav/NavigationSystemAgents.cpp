/// NavigationSystem, agents: placing them in their crowd, targets (with cheap
/// following of moving targets), arrival and braking, and writing transforms.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "DetourTileCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {

// An agent is placed on (or warped to) the mesh point within these half extents (metres).
const Vector3 kPlaceExtents(2.0f, 2.5f, 2.0f);
// A destination is looked for close to the mesh first, then this far.
const Vector3 kTargetExtents(2.0f, 4.0f, 2.0f);
// A point found only with this box marks the target as off the mesh, and AgentPathStatus then
// reports PathPartial.
const Vector3 kWideTargetExtents(50.0f, 50.0f, 50.0f);
// With no stopping distance an agent counts as arrived this close (the crowd brakes asymptotically).
constexpr float kArrivalEpsilon = 0.05f;
// Braking aims this far inside the stopping distance, and never crawls slower than this (m/s).
constexpr float kBrakeMargin = 0.05f;
constexpr float kMinBrakeSpeed = 0.1f;
// Seconds between new requests for an agent whose target the crowd dropped.
constexpr float kRetryDelay = 0.25f;
// A new destination this close to the current one moves the path's end instead of planning anew (metres).
constexpr float kFollowDistance = 1.5f;

}  // namespace

// ---- Agents -----------------------------------------------------------------------------------------

void NavigationSystem::RegisterAgent(NavMeshAgent* agent) {
    bool known = false;
    for (auto& r : _agents) known = known || r.Get() == agent;
    // Enabling an agent again must not list it twice, or it would be updated twice per frame.
    if (!known) _agents.push_back(agent);
    agent->_placeRequested = true;
    // Forgets the last written transform, so moves made while the agent was unregistered are not
    // mistaken for an outside move.
    agent->_stampValid = false;
    // A failure here is retried (and logged) on the next frame: the agent type may be set after enabling.
    if (!PlaceAgent(*agent, agent->GetTransform()->Position(), false)) agent->_placeRequested = true;
}

void NavigationSystem::UnregisterAgent(NavMeshAgent* agent) {
    RemoveFromCrowd(*agent);
    // Also sweeps out references whose agent no longer exists.
    std::erase_if(_agents, [&](const Ref<NavMeshAgent>& r) { return !r || r.Get() == agent; });
}

void NavigationSystem::RemoveFromCrowd(NavMeshAgent& agent) {
    // The mesh may already be gone, as the agent holds an id and not a pointer. The fields below
    // are reset either way, so calling this twice does no harm.
    if (NavMeshInstance* inst = FindInstance(agent._instance); inst && agent._crowdIndex >= 0)
        inst->crowd->removeAgent(agent._crowdIndex);
    agent._instance = 0;
    agent._crowdIndex = -1;
}

// Derives all crowd parameters from the agent's current fields. It reads _arrived, _remaining and
// _hasDestination, so callers must set those first.
void NavigationSystem::FillParams(NavMeshAgent& agent, NavMeshInstance& inst, dtCrowdAgentParams& p) {
    const float maxRadius = inst.CrowdMaxRadius();
    // Zeroes the fields that are not assigned below.
    std::memset(&p, 0, sizeof p);
    p.radius = std::clamp(agent.radius, 0.05f, maxRadius);
    p.height = std::max(agent.height, 0.1f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    // A held agent stays in the crowd with a top speed of 0 instead of being removed, so it keeps
    // its slot and its route.
    const bool hold = agent.isStopped() || agent._arrived || !agent._hasDestination;
    p.maxSpeed = hold ? 0.0f : std::max(agent.speed, 0.0f);
    // _remaining is INFINITY until a path is known, and then no braking limit applies.
    if (!hold && agent.autoBraking && std::isfinite(agent._remaining)) {
        // Brake so as to stand still just inside the stopping distance.
        const float room = std::max(agent._remaining - std::max(agent.stoppingDistance - kBrakeMargin, 0.0f), 0.0f);
        // The speed from which constant deceleration stops within the room left is sqrt(2 * a *
        // d). With stoppingDistance 0.55, _remaining 1.5 and acceleration 8, room is 1.5 - 0.5 =
        // 1.0 and the limit is sqrt(16) + 0.1 = 4.1 m/s.
        p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * p.maxAcceleration * room) + kMinBrakeSpeed);
    }
    // Both ranges grow with the body: a radius of 0.5 gives 6 m for neighbours and walls and 15 m
    // for shortcuts along the path.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Sampling velocities is the crowd's dearest step; an agent held still has no
    // velocity to choose (others still steer around it, and overlaps are pushed apart).
    if (p.maxSpeed > 0.0f) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    // The crowd picks its filter by slot number, so the area mask is turned into a slot of this
    // instance. RequestTarget uses the same slot when it slides a path end.
    p.queryFilterType = static_cast<unsigned char>(inst.FilterSlot(agent.areaMask));
}

// Moves the agent to the nearest mesh of its type within kPlaceExtents, leaving its old crowd
// first. With keepOnFailure, an agent that already has a place keeps it when no mesh is found.
bool NavigationSystem::PlaceAgent(NavMeshAgent& agent, const Vector3& position, bool log, bool keepOnFailure) {
    NavMeshInstance* best = nullptr;
    Vector3 bestPoint(0);
    float bestDistance = INFINITY;
    // A position that is not finite skips the search and is treated like one away from every mesh.
    if (NavFinite(position))
        for (auto& inst : _instances) {
            if (inst->agentTypeID != agent.agentTypeID) continue;
            Vector3 nearest;
            if (!inst->NearestPoly(position, kPlaceExtents, agent.areaMask, &nearest)) continue;
            const float d = glm::length(nearest - position);
            if (d < bestDistance) {
                bestDistance = d;
                best = inst.get();
                bestPoint = nearest;
            }
        }
    if (!best && keepOnFailure && agent._instance != 0) return false;
    RemoveFromCrowd(agent);
    // Cleared even if placing fails below, so an agent off the mesh does not search again every
    // frame. A move, a new mesh or a changed agent type sets it again.
    agent._placeRequested = false;
    // UpdateAgentsBefore and AgentSetDestination compare this with agentTypeID to notice a changed
    // type.
    agent._placedType = agent.agentTypeID;
    int index = -1;
    if (best) {
        dtCrowdAgentParams params;
        FillParams(agent, *best, params);
        // The crowd answers -1 when it has no free slot, which takes the same failure path as
        // having no mesh.
        index = best->crowd->addAgent(&bestPoint.x, &params);
    }
    if (index < 0) {
        if (log && best)
            agent._offMesh.Error("Navigation: agent on {0} finds its crowd full; it stays idle", agent.Name());
        else if (log)
            agent._offMesh.Error("Navigation: agent on {0} is not on a navigation mesh of agent type {1}; it stays idle",
                                 agent.Name(), agent.agentTypeID);
        return false;
    }
    agent._instance = best->id;
    agent._crowdIndex = index;
    agent._offMesh.Rearm();
    agent._position = bestPoint;
    // The new crowd slot has no target, so a destination that survived the move must be requested
    // again.
    if (agent._hasDestination) RequestTarget(agent);
    return true;
}

// Finds the mesh point for _destination, then takes the cheapest way that fits: leave the current
// plan alone, slide the end of the path, or ask the crowd for a new one. The agent must already be
// placed.
bool NavigationSystem::RequestTarget(NavMeshAgent& agent) {
    NavMeshInstance* inst = FindInstance(agent._instance);
    if (!inst) return false;
    Vector3 point;
    // The old flags are saved first because _targetOffMesh is overwritten next. An end that was
    // off the mesh or failed is no basis for following.
    const bool wasOffMesh = agent._targetOffMesh, wasFailed = agent._failed;
    agent._targetOffMesh = false;
    dtPolyRef ref = inst->NearestPoly(agent._destination, kTargetExtents, agent.areaMask, &point);
    if (!ref) {
        agent._targetOffMesh = true;
        ref = inst->NearestPoly(agent._destination, kWideTargetExtents, agent.areaMask, &point);
    }
    agent._arrived = false;
    agent._retryTimer = 0;
    // The old distance belongs to the old target. Left in place, it could brake the agent right at
    // the start of the new route.
    agent._remaining = INFINITY;
    // A target that moved a little (a chased runner) slides the end of the current
    // path along the surface instead of planning again.
    dtCrowdAgent* ag = inst->crowd->getEditableAgent(agent._crowdIndex);
    // The order of the tests matters: ref and ag are checked before ag->targetPos is read.
    const bool follow = ref && ag && !agent._targetOffMesh && !wasOffMesh && !wasFailed &&
                        NavFlatDistance(point, NavVec(ag->targetPos)) < kFollowDistance;
    if (follow && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                   ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                   ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)) {
        // The path being planned ends close enough; the next request slides it.
        SyncAgentParams(agent);
        return true;
    }
    if (follow && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial) {
        // The reachable end barely moves with a target beyond reach; the crowd re-plans near it.
        SyncAgentParams(agent);
        return true;
    }
    // The slide moves along the surface and can stop at a wall. It is accepted only if the end
    // lands within 1 cm of the wanted point, otherwise a full request follows.
    if (follow && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->corridor.moveTargetPosition(&point.x, inst->query, inst->crowd->getFilter(ag->params.queryFilterType)) &&
        NavFlatDistance(NavVec(ag->corridor.getTarget()), point) < 0.01f) {
        // The crowd keeps its own copy of the target beside the corridor. Both must agree, as the
        // next follow test measures from targetPos.
        ag->targetRef = ag->corridor.getLastPoly();
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        SyncAgentParams(agent);
        return true;
    }
    // With no polygon found, the short circuit skips the request and the target counts as failed.
    agent._failed = !ref || !inst->crowd->requestMoveTarget(agent._crowdIndex, ref, &point.x);
    // Drops the previous target too, so the agent does not walk on toward the old destination.
    if (agent._failed) inst->crowd->resetMoveTarget(agent._crowdIndex);
    // Clearing _arrived may have ended a hold, so the new top speed is passed on before the next
    // crowd step.
    SyncAgentParams(agent);
    return !agent._failed;
}

// Call this after changing any field FillParams reads. For an agent without a place it does
// nothing, and the parameters are filled in when it is placed.
void NavigationSystem::SyncAgentParams(NavMeshAgent& agent) {
    NavMeshInstance* inst = FindInstance(agent._instance);
    if (!inst || agent._crowdIndex < 0) return;
    dtCrowdAgentParams p;
    FillParams(agent, *inst, p);
    inst->crowd->updateAgentParameters(agent._crowdIndex, &p);
}

bool NavigationSystem::AgentSetDestination(NavMeshAgent& agent, const Vector3& target) {
    if (!NavCheckPoint(target, "SetDestination")) return false;
    // Places the agent at once if its type changed or a placement is pending, so a destination can
    // be set before the next frame. No logging here, as the error below covers the failure.
    if (agent.agentTypeID != agent._placedType || (agent._instance == 0 && agent._placeRequested))
        PlaceAgent(agent, agent.GetTransform()->Position(), false);
    if (agent._instance == 0) {
        agent._offMesh.Error("Navigation: agent on {0} cannot take a destination: it is not on a navigation mesh",
                             agent.Name());
        return false;
    }
    // Stored before the request, which reads it from the agent. It also stays when the request
    // fails, so a later placement tries it again.
    agent._destination = target;
    agent._hasDestination = true;
    return RequestTarget(agent);
}

bool NavigationSystem::AgentWarp(NavMeshAgent& agent, const Vector3& position) {
    if (!NavCheckPoint(position, "Warp")) return false;
    const bool hadDestination = agent._hasDestination;
    // PlaceAgent requests a path for any agent with a destination, so it is cleared first. A
    // successful warp therefore ends the route, and a failed one restores it.
    agent._hasDestination = false;
    if (!PlaceAgent(agent, position, true, true)) {
        agent._hasDestination = hadDestination;
        return false;
    }
    agent._arrived = false;
    agent._failed = false;
    Transform* t = agent.GetTransform();
    if (agent.updatePosition) {
        t->SetPosition(agent._position);
        // Read after SetPosition so the stamp includes this write. Otherwise UpdateAgentsBefore
        // would take the warp for an outside move.
        agent._writtenStamp = t->ChangeStamp();
        agent._writtenPosition = agent._position;
        agent._stampValid = true;
    }
    return true;
}

// Forgets the destination but leaves _isStopped as it is, and the agent keeps its place in the
// crowd.
void NavigationSystem::AgentResetPath(NavMeshAgent& agent) {
    agent._hasDestination = false;
    agent._arrived = false;
    agent._failed = false;
    if (NavMeshInstance* inst = FindInstance(agent._instance)) inst->crowd->resetMoveTarget(agent._crowdIndex);
    SyncAgentParams(agent);
}

void NavigationSystem::AgentSetStopped(NavMeshAgent& agent, bool stopped) {
    // The route is kept. Only the top speed changes through FillParams, so clearing the flag lets
    // the agent walk on.
    agent._isStopped = stopped;
    SyncAgentParams(agent);
}

// Walking distance along the path, not the straight line. It is 0 without a mesh or destination,
// and INFINITY while the path is failed, pending or empty.
float NavigationSystem::AgentRemainingDistance(const NavMeshAgent& agent) const {
    NavMeshInstance* inst = FindInstance(agent._instance);
    if (!inst || !agent._hasDestination) return 0.0f;
    if (agent._failed) return INFINITY;
    const dtCrowdAgent* ag = inst->crowd->getAgent(agent._crowdIndex);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return INFINITY;
    const dtPathCorridor& corridor = ag->corridor;
    if (corridor.getPathCount() == 0) return INFINITY;
    float corners[64 * 3];
    int n = 0;
    const dtStatus st = inst->query->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(),
                                                      corridor.getPathCount(), corners, nullptr, nullptr, &n, 64);
    // If no corners can be computed, the straight line to the path's end stands in.
    if (dtStatusFailed(st) || n == 0) return glm::length(NavVec(corridor.getTarget()) - NavVec(ag->npos));
    float sum = glm::length(NavVec(corners) - NavVec(ag->npos));
    // Adds up the legs between corners: (0,0,0), (3,0,4), (3,0,10) gives 5 + 6 = 11.
    for (int i = 1; i < n; ++i) sum += glm::length(NavVec(&corners[i * 3]) - NavVec(&corners[(i - 1) * 3]));
    // More than 64 corners do not fit. The rest is counted as one straight leg, so the sum is then
    // a lower bound.
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) sum += glm::length(NavVec(corridor.getTarget()) - NavVec(&corners[(n - 1) * 3]));
    return sum;
}

NavMeshPathStatus NavigationSystem::AgentPathStatus(const NavMeshAgent& agent) const {
    NavMeshInstance* inst = FindInstance(agent._instance);
    // An agent without a destination has nothing to fail at and reports PathComplete, even off the
    // mesh.
    if (!inst || agent._failed) return agent._hasDestination ? NavMeshPathStatus::PathInvalid : NavMeshPathStatus::PathComplete;
    if (!agent._hasDestination) return NavMeshPathStatus::PathComplete;
    const dtCrowdAgent* ag = inst->crowd->getAgent(agent._crowdIndex);
    if (!ag || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    // Partial covers two cases: the planned path stops short of its target, or the destination was
    // far from the mesh and a point from the wide search replaced it.
    if (ag->partial || agent._targetOffMesh) return NavMeshPathStatus::PathPartial;
    return NavMeshPathStatus::PathComplete;
}

// True in the three states where the crowd is still planning. AgentPathStatus does not tell these
// apart, so callers waiting for a route need this as well.
bool NavigationSystem::AgentPathPending(const NavMeshAgent& agent) const {
    NavMeshInstance* inst = FindInstance(agent._instance);
    if (!inst || !agent._hasDestination) return false;
    const dtCrowdAgent* ag = inst->crowd->getAgent(agent._crowdIndex);
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

Vector3 NavigationSystem::AgentVelocity(const NavMeshAgent& agent) const {
    NavMeshInstance* inst = FindInstance(agent._instance);
    if (!inst) return Vector3(0);
    const dtCrowdAgent* ag = inst->crowd->getAgent(agent._crowdIndex);
    return ag ? NavVec(ag->vel) : Vector3(0);
}

NavMeshPath NavigationSystem::AgentPath(const NavMeshAgent& agent) const {
    NavMeshPath path;
    NavMeshInstance* inst = FindInstance(agent._instance);
    if (!inst || !agent._hasDestination) return path;
    const dtCrowdAgent* ag = inst->crowd->getAgent(agent._crowdIndex);
    // Until a valid path exists the result has no corners and keeps its default status.
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0) return path;
    float corners[256 * 3];
    int n = 0;
    // Holds up to 256 corners, and a longer path is cut off there.
    if (dtStatusFailed(inst->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                     ag->corridor.getPathCount(), corners, nullptr, nullptr, &n, 256)))
        return path;
    for (int i = 0; i < n; ++i) path.corners.push_back(NavVec(&corners[i * 3]));
    path.status = AgentPathStatus(agent);
    return path;
}

void NavigationSystem::UpdateAgentsBefore(float dt) {
    // Must come first: the loop below dereferences each reference without a check.
    std::erase_if(_agents, [](const Ref<NavMeshAgent>& r) { return !r; });
    for (auto& ref : _agents) {
        NavMeshAgent& a = *ref.Get();
        if (!a.IsActiveAndEnabled()) continue;
        Transform* t = a.GetTransform();
        // Someone else moved the object: the agent follows at once.
        // (Turning it does not count: game code often faces agents toward their target.)
        if (a._stampValid && t->ChangeStamp() != a._writtenStamp) {
            // Taken over even if only the rotation changed, so the same turn is not examined again
            // next frame.
            a._writtenStamp = t->ChangeStamp();
            // Moves of up to 1 mm are ignored as rounding, for example from converting through a
            // parent transform.
            if (glm::length(t->Position() - a._writtenPosition) > 1e-3f) {
                a._stampValid = false;
                // With updatePosition off, the transform is moved by other code and may differ
                // from the agent, so a move does not place it anew.
                if (a.updatePosition) a._placeRequested = true;
            }
        }
        if (a.agentTypeID != a._placedType) a._placeRequested = true;
        if (a._placeRequested && !PlaceAgent(a, t->Position(), true)) {
            // Idle off the mesh until someone moves it (or a mesh is added).
            a._writtenStamp = t->ChangeStamp();
            a._writtenPosition = t->Position();
            a._stampValid = true;
        }
        NavMeshInstance* inst = FindInstance(a._instance);
        if (!inst) continue;
        const dtCrowdAgent* ag = inst->crowd->getAgent(a._crowdIndex);
        // A failed request is not repeated here. It waits for a new destination or a new
        // placement.
        if (a._hasDestination && !a._failed && ag) {
            // The crowd drops a target whose polygon vanished (a tile was re-cut): ask again.
            if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                a._retryTimer += dt;
                // RequestTarget resets the timer, so the retries stay kRetryDelay apart: about
                // every 15 frames at 60 frames per second.
                if (a._retryTimer >= kRetryDelay) RequestTarget(a);
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                const float remaining = AgentRemainingDistance(a);
                // Kept for FillParams, which derives the braking speed from it in the sync at the
                // end of this loop.
                a._remaining = remaining;
                const float stop = std::max(a.stoppingDistance, kArrivalEpsilon);
                // Arriving and leaving use different limits, so an agent nudged by others does not
                // flicker between them. With stoppingDistance 0 and radius 0.5 it arrives at 0.05
                // m and sets off again only beyond 0.05 + 0.25 = 0.30 m.
                if (!a._arrived && remaining <= stop) a._arrived = true;
                else if (a._arrived && remaining > stop + std::max(0.1f, a.radius * 0.5f)) a._arrived = false;
            }
        }
        // Runs after _arrived and _remaining are updated and before AfterUpdate steps the crowd,
        // so the step uses this frame's values.
        SyncAgentParams(a);
    }
}

void NavigationSystem::UpdateAgentsAfter(float dt) {
    for (auto& ref : _agents) {
        NavMeshAgent* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        NavMeshInstance* inst = FindInstance(a->_instance);
        if (!inst) continue;
        const dtCrowdAgent* ag = inst->crowd->getAgent(a->_crowdIndex);
        if (!ag || !ag->active) continue;
        // Updated even with updatePosition off, so other code can still read where the crowd has
        // the agent.
        a->_position = NavVec(ag->npos);
        Transform* t = a->GetTransform();
        if (a->updatePosition) t->SetPosition(a->_position);
        if (a->updateRotation && dt > 0.0f) {
            // Height is dropped so the agent stays upright on slopes.
            const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
            // At very low speed the direction is mostly jitter, and a zero vector has none, so the
            // agent keeps its facing.
            if (glm::length(flat) > 0.1f) {
                const Quaternion want = Quat::LookRotation(flat);
                // The turn per frame is limited: angularSpeed 120 with dt 0.02 gives a step of
                // 2.4.
                t->SetRotation(Quat::RotateTowards(t->Rotation(), want, a->angularSpeed * dt));
            }
        }
        // Read after both writes above. Taken earlier, the agent's own rotation would look like an
        // outside change next frame.
        a->_writtenStamp = t->ChangeStamp();
        // The transform's position is stored, not _position, because the two differ when
        // updatePosition is off.
        a->_writtenPosition = t->Position();
        a->_stampValid = true;
    }
}

}  // namespace engine

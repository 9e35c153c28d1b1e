/// NavigationSystem: mesh instances and queries (top), carving obstacles
/// (middle), crowd agents (bottom).
#include "engine/nav/NavigationSystem.h"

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

namespace engine {

namespace {

// An agent is placed on (or warped to) the mesh point within these half extents (metres).
const Vector3 kPlaceExtents(2.0f, 2.5f, 2.0f);
// A destination is looked for close to the mesh first, then this far.
const Vector3 kTargetExtents(2.0f, 4.0f, 2.0f);
const Vector3 kWideTargetExtents(50.0f, 50.0f, 50.0f);
// With no stopping distance an agent counts as arrived this close (the crowd brakes asymptotically).
constexpr float kArrivalEpsilon = 0.05f;
// Braking aims this far inside the stopping distance, and never crawls slower than this (m/s).
constexpr float kBrakeMargin = 0.05f;
constexpr float kMinBrakeSpeed = 0.1f;
// Seconds between new requests for an agent whose target the crowd dropped.
constexpr float kRetryDelay = 0.25f;
constexpr float kMaxQueryDistance = 100000.0f;
// A new destination this close to the current one moves the path's end instead of planning anew (metres).
constexpr float kFollowDistance = 1.5f;

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool CheckPoint(const Vector3& p, const char* what) {
    if (Finite(p)) return true;
    Log::Errorf("Navigation: {0} got a point that is not a number", what);
    return false;
}

Vector3 V(const float* p) { return Vector3(p[0], p[1], p[2]); }

// Sign that turns our yaw (+Z toward +X) into the tile cache's box rotation.
constexpr float kDetourYawSign = 1.0f;

// One tile-cache box: aligned (a = min, b = max) or turned (a = centre, b = half size, yaw).
struct CarvePiece {
    bool aligned = true;
    float a[3], b[3];
    float yaw = 0;
};

// Largest radius the crowd of a mesh accepts (its proximity grid is sized by it).
float CrowdMaxRadius(const NavMeshInstance& inst) { return std::max(inst.data->Settings().agentRadius * 4.0f, 1.0f); }

}  // namespace

// The tile cache re-cuts at most a few tiles per obstacle, so a box is cut into
// pieces: aligned boxes along tile borders (one tile column each), turned boxes
// into pieces whose bounding square spans at most two tiles a side. Each piece
// is grown by the agent radius and reaches down to the floor it stands on.
static std::vector<CarvePiece> SplitForTiles(const NavigationSystem::CarveShape& s, const NavMeshData::Grid& g) {
    std::vector<CarvePiece> out;
    const float tw = float(g.tileSize) * g.cellSize;
    const Vector3 half(s.half.x + g.walkableRadius, s.half.y + g.walkableClimb * 0.5f, s.half.z + g.walkableRadius);
    const Vector3 center(s.center.x, s.center.y - g.walkableClimb * 0.5f, s.center.z);
    if (std::fabs(s.yaw) < 1e-3f) {
        const Vector3 lo = center - half, hi = center + half;
        const float eps = std::min(1e-3f, g.cellSize * 0.01f);
        const int x0 = int(std::floor((lo.x - g.origin[0]) / tw)), x1 = int(std::floor((hi.x - g.origin[0]) / tw));
        const int z0 = int(std::floor((lo.z - g.origin[2]) / tw)), z1 = int(std::floor((hi.z - g.origin[2]) / tw));
        for (int tz = z0; tz <= z1; ++tz)
            for (int tx = x0; tx <= x1; ++tx) {
                CarvePiece p;
                p.a[0] = std::max(lo.x, g.origin[0] + float(tx) * tw + eps);
                p.b[0] = std::min(hi.x, g.origin[0] + float(tx + 1) * tw - eps);
                p.a[2] = std::max(lo.z, g.origin[2] + float(tz) * tw + eps);
                p.b[2] = std::min(hi.z, g.origin[2] + float(tz + 1) * tw - eps);
                p.a[1] = lo.y;
                p.b[1] = hi.y;
                if (p.a[0] < p.b[0] && p.a[2] < p.b[2]) out.push_back(p);
            }
        return out;
    }
    const float maxExtent = tw / 1.42f;
    const int nx = std::max(1, int(std::ceil(2.0f * half.x / maxExtent)));
    const int nz = std::max(1, int(std::ceil(2.0f * half.z / maxExtent)));
    const Vector3 right(std::cos(s.yaw), 0, -std::sin(s.yaw)), forward(std::sin(s.yaw), 0, std::cos(s.yaw));
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i) {
            const Vector3 c = center + right * ((float(i) + 0.5f) * 2.0f * half.x / float(nx) - half.x) +
                              forward * ((float(k) + 0.5f) * 2.0f * half.z / float(nz) - half.z);
            CarvePiece p;
            p.aligned = false;
            p.a[0] = c.x, p.a[1] = c.y, p.a[2] = c.z;
            p.b[0] = half.x / float(nx), p.b[1] = half.y, p.b[2] = half.z / float(nz);
            p.yaw = kDetourYawSign * s.yaw;
            out.push_back(p);
        }
    return out;
}

// ---- Instances, agent types, queries ------------------------------------------------------

NavigationSystem::NavigationSystem() { _settings.push_back(NavMeshBuildSettings{}); }

NavigationSystem::~NavigationSystem() = default;

NavMeshBuildSettings NavigationSystem::GetSettingsByIndex(int index) const {
    if (index < 0 || index >= int(_settings.size())) {
        Log::Errorf("Navigation: no agent type at index {0}", index);
        return NavMeshBuildSettings{};
    }
    return _settings[size_t(index)];
}

const NavMeshBuildSettings* NavigationSystem::GetSettingsByID(int agentTypeID) const {
    for (const auto& s : _settings)
        if (s.agentTypeID == agentTypeID) return &s;
    return nullptr;
}

void NavigationSystem::SetSettings(const NavMeshBuildSettings& settings) {
    for (auto& s : _settings)
        if (s.agentTypeID == settings.agentTypeID) {
            s = settings;
            return;
        }
    _settings.push_back(settings);
}

NavMeshInstance* NavigationSystem::FindInstance(int id) const {
    for (const auto& i : _instances)
        if (i->id == id) return i.get();
    return nullptr;
}

NavMeshDataInstance NavigationSystem::AddNavMeshData(std::shared_ptr<const NavMeshData> data) {
    if (!data) {
        Log::Error("Navigation: AddNavMeshData got no data");
        return {};
    }
    auto instance = std::make_unique<NavMeshInstance>();
    if (!instance->Init(data, _nextInstanceId)) return {};
    ++_nextInstanceId;
    if (!GetSettingsByID(data->Settings().agentTypeID)) _settings.push_back(data->Settings());
    const int id = instance->id;
    _instances.push_back(std::move(instance));
    // Carving boxes cut the new mesh too; idle agents may stand on it now.
    for (auto& o : _obstacles) o->dirtyAll = true;
    for (auto& ref : _agents)
        if (NavMeshAgent* a = ref.Get(); a && a->_instance == 0) a->_placeRequested = true;
    return {id};
}

void NavigationSystem::RemoveNavMeshData(NavMeshDataInstance handle) {
    auto it = std::find_if(_instances.begin(), _instances.end(), [&](auto& i) { return i->id == handle.id; });
    if (it == _instances.end()) return;
    for (auto& ref : _agents)
        if (NavMeshAgent* a = ref.Get(); a && a->_instance == handle.id) {
            a->_instance = 0;
            a->_crowdIndex = -1;
            a->_placeRequested = true;
        }
    _instances.erase(it);
}

void NavigationSystem::RemoveAllNavMeshData() {
    while (!_instances.empty()) RemoveNavMeshData({_instances.back()->id});
}

bool NavigationSystem::SamplePosition(const Vector3& p, NavMeshHit& hit, float maxDistance, int areaMask,
                                      int agentTypeID) {
    hit = NavMeshHit{};
    if (!CheckPoint(p, "SamplePosition")) return false;
    if (!(maxDistance >= 0.0f)) {
        Log::Errorf("Navigation: SamplePosition got a bad distance {0}", maxDistance);
        return false;
    }
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    if (NavAreaFlags(areaMask) == 0) return false;
    bool found = false;
    for (const auto& inst : _instances) {
        if (agentTypeID != NavMesh::AnyAgentType && inst->agentTypeID != agentTypeID) continue;
        NavMeshHit h;
        if (inst->Sample(p, maxDistance, areaMask, h) && h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    }
    return found;
}

bool NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path,
                                     int agentTypeID) {
    path.ClearCorners();
    if (!CheckPoint(from, "CalculatePath") || !CheckPoint(to, "CalculatePath")) return false;
    if (NavAreaFlags(areaMask) == 0) return false;
    // The mesh under the start decides (the nearest one when several overlap).
    NavMeshInstance* best = nullptr;
    float bestDistance = INFINITY;
    for (const auto& inst : _instances) {
        if (agentTypeID != NavMesh::AnyAgentType && inst->agentTypeID != agentTypeID) continue;
        Vector3 nearest;
        if (inst->NearestPoly(from, kTargetExtents, areaMask, &nearest)) {
            const float d = glm::length(nearest - from);
            if (d < bestDistance) {
                bestDistance = d;
                best = inst.get();
            }
        }
    }
    return best && best->Path(from, to, areaMask, path);
}

bool NavigationSystem::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit, int areaMask,
                               int agentTypeID) {
    hit = NavMeshHit{};
    if (!CheckPoint(from, "Raycast") || !CheckPoint(to, "Raycast")) return false;
    for (const auto& inst : _instances) {
        if (agentTypeID != NavMesh::AnyAgentType && inst->agentTypeID != agentTypeID) continue;
        if (inst->NearestPoly(from, kTargetExtents, areaMask, nullptr)) return inst->Raycast(from, to, areaMask, hit);
    }
    hit.position = from;
    hit.distance = 0;
    hit.hit = true;
    return true;
}

bool NavigationSystem::FindClosestEdge(const Vector3& p, NavMeshHit& hit, int areaMask, int agentTypeID) {
    hit = NavMeshHit{};
    if (!CheckPoint(p, "FindClosestEdge")) return false;
    for (const auto& inst : _instances) {
        if (agentTypeID != NavMesh::AnyAgentType && inst->agentTypeID != agentTypeID) continue;
        if (inst->ClosestEdge(p, areaMask, hit)) return true;
    }
    return false;
}

NavMeshTriangulation NavigationSystem::CalculateTriangulation(int agentTypeID) const {
    NavMeshTriangulation out;
    for (const auto& inst : _instances)
        if (agentTypeID == NavMesh::AnyAgentType || inst->agentTypeID == agentTypeID) inst->Triangulate(out);
    return out;
}

// ---- Frame -----------------------------------------------------------------------------------------

void NavigationSystem::AfterUpdate() {
    const float dt = Time::deltaTime;
    UpdateObstacles(dt);
    for (auto& inst : _instances) inst->UpdateTiles(maxTileUpdatesPerFrame);
    for (auto& o : _obstacles) {
        if (NavMeshObstacle* ob = o->obstacle.Get()) {
            bool carved = o->version != 0 && o->wanted;
            for (auto& inst : _instances) {
                auto it = inst->carved.find(o->key);
                carved = carved && inst->upToDate && it != inst->carved.end() && it->second.version == o->version;
            }
            ob->_carved = carved;
        }
    }
    UpdateAgentsBefore(dt);
    if (dt > 0.0f)
        for (auto& inst : _instances) inst->crowd->update(dt, nullptr);
    UpdateAgentsAfter(dt);
}

void NavigationSystem::OnObjectDestroying(GameObject& object) {
    for (NavMeshAgent* a : object.GetComponents<NavMeshAgent>()) UnregisterAgent(a);
    for (NavMeshObstacle* o : object.GetComponents<NavMeshObstacle>()) UnregisterObstacle(o);
}

// ---- Obstacles -----------------------------------------------------------------------------------

void NavigationSystem::RegisterObstacle(NavMeshObstacle* obstacle) {
    for (auto& o : _obstacles)
        if (o->obstacle.Get() == obstacle) return;
    auto state = std::make_unique<ObstacleState>();
    state->obstacle = obstacle;
    state->key = _nextObstacleKey++;
    state->fresh = true;
    _obstacles.push_back(std::move(state));
}

void NavigationSystem::UnregisterObstacle(NavMeshObstacle* obstacle) {
    for (auto& o : _obstacles)
        if (o->obstacle.Get() == obstacle) o->obstacle = nullptr;  // uncarved, then dropped, in UpdateObstacles
}

bool NavigationSystem::ObstacleShape(NavMeshObstacle& ob, CarveShape& shape) {
    const Transform* t = ob.GetTransform();
    const Vector3 scale = t->LossyScale();
    const Vector3 half = glm::abs(ob.size * scale) * 0.5f;
    const Vector3 center = t->TransformPoint(ob.center);
    if (!Finite(center) || !Finite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) {
        if (!ob._loggedBad)
            Log::Errorf("Navigation: obstacle on {0} has a zero or bad size; it does not carve", ob.Name());
        ob._loggedBad = true;
        return false;
    }
    const Quaternion rot = t->Rotation();
    const Vector3 up = rot * Vec3::Up;
    if (up.y > 0.999f) {
        const Vector3 fwd = rot * Vec3::Forward;
        shape.yaw = std::atan2(fwd.x, fwd.z);
        shape.half = half;
    } else {
        // Tilted: carve the world box around it.
        Vector3 ext(0);
        for (int i = 0; i < 3; ++i) {
            Vector3 axis(0);
            axis[i] = half[i];
            ext += glm::abs(rot * axis);
        }
        shape.yaw = 0;
        shape.half = ext;
    }
    shape.center = center;
    return true;
}

void NavigationSystem::UpdateObstacles(float dt) {
    for (auto& o : _obstacles) {
        NavMeshObstacle* ob = o->obstacle.Get();
        CarveShape shape;
        const bool active = ob && ob->IsActiveAndEnabled() && ob->carving && ObstacleShape(*ob, shape);
        bool wanted = false;
        if (active) {
            const bool moved = !o->fresh && (glm::length(shape.center - o->anchor.center) > ob->carvingMoveThreshold ||
                                             glm::length(shape.half - o->anchor.half) > 1e-3f ||
                                             std::fabs(shape.yaw - o->anchor.yaw) > 0.01f);
            if (o->fresh || moved) o->anchor = shape;
            if (ob->carveOnlyStationary) {
                if (moved) o->stillTime = 0;
                else if (!o->fresh) o->stillTime += dt;
                // A freshly enabled obstacle counts as standing still.
                if (o->fresh) o->stillTime = ob->carvingTimeToStationary;
                wanted = o->stillTime >= ob->carvingTimeToStationary;
            } else {
                wanted = true;
            }
            o->fresh = false;
            if (wanted && (!o->wanted || moved || o->dirtyAll)) {
                o->applied = o->anchor;
                ++o->version;
            }
        } else if (ob) {
            o->fresh = true;
        }
        if (!wanted && o->wanted) ++o->version;
        o->wanted = wanted;
        o->dirtyAll = false;

        // Bring every mesh to the obstacle's version (a full request queue retries next frame).
        for (auto& inst : _instances) {
            NavMeshInstance::Carve& c = inst->carved[o->key];
            if (c.version == o->version) continue;
            while (!c.refs.empty() && dtStatusSucceed(inst->cache->removeObstacle(c.refs.back()))) c.refs.pop_back();
            if (!c.refs.empty()) continue;
            if (o->wanted) {
                bool complete = true;
                for (const CarvePiece& piece : SplitForTiles(o->applied, inst->data->GetGrid())) {
                    dtObstacleRef ref = 0;
                    const dtStatus st = piece.aligned ? inst->cache->addBoxObstacle(piece.a, piece.b, &ref)
                                                      : inst->cache->addBoxObstacle(piece.a, piece.b, piece.yaw, &ref);
                    if (dtStatusFailed(st)) {
                        complete = false;
                        break;
                    }
                    c.refs.push_back(ref);
                }
                if (!complete) continue;  // the pieces added so far are removed and re-added next frame
            }
            c.version = o->version;
            inst->upToDate = false;
        }
    }
    // Drop the states of removed obstacles once every mesh has let go of them.
    std::erase_if(_obstacles, [&](const std::unique_ptr<ObstacleState>& o) {
        if (o->obstacle.Get() || o->wanted) return false;
        for (auto& inst : _instances) {
            auto it = inst->carved.find(o->key);
            if (it == inst->carved.end()) continue;
            if (!it->second.refs.empty()) return false;
            inst->carved.erase(it);
        }
        return true;
    });
}

// ---- Agents -----------------------------------------------------------------------------------------

void NavigationSystem::RegisterAgent(NavMeshAgent* agent) {
    bool known = false;
    for (auto& r : _agents) known = known || r.Get() == agent;
    if (!known) _agents.push_back(agent);
    agent->_placeRequested = true;
    agent->_stampValid = false;
    // A failure here is retried (and logged) on the next frame: the agent type may be set after enabling.
    if (!PlaceAgent(*agent, agent->GetTransform()->Position(), false)) agent->_placeRequested = true;
}

void NavigationSystem::UnregisterAgent(NavMeshAgent* agent) {
    RemoveFromCrowd(*agent);
    std::erase_if(_agents, [&](const Ref<NavMeshAgent>& r) { return !r || r.Get() == agent; });
}

void NavigationSystem::RemoveFromCrowd(NavMeshAgent& agent) {
    if (NavMeshInstance* inst = FindInstance(agent._instance); inst && agent._crowdIndex >= 0)
        inst->crowd->removeAgent(agent._crowdIndex);
    agent._instance = 0;
    agent._crowdIndex = -1;
}

void NavigationSystem::FillParams(NavMeshAgent& agent, NavMeshInstance& inst, dtCrowdAgentParams& p) {
    const float maxRadius = CrowdMaxRadius(inst);
    std::memset(&p, 0, sizeof p);
    p.radius = std::clamp(agent.radius, 0.05f, maxRadius);
    p.height = std::max(agent.height, 0.1f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    const bool hold = agent.isStopped() || agent._arrived || !agent._hasDestination;
    p.maxSpeed = hold ? 0.0f : std::max(agent.speed, 0.0f);
    if (!hold && agent.autoBraking && std::isfinite(agent._remaining)) {
        // Brake so as to stand still just inside the stopping distance.
        const float room = std::max(agent._remaining - std::max(agent.stoppingDistance - kBrakeMargin, 0.0f), 0.0f);
        p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * p.maxAcceleration * room) + kMinBrakeSpeed);
    }
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    p.queryFilterType = static_cast<unsigned char>(inst.FilterSlot(agent.areaMask));
}

bool NavigationSystem::PlaceAgent(NavMeshAgent& agent, const Vector3& position, bool log, bool keepOnFailure) {
    NavMeshInstance* best = nullptr;
    Vector3 bestPoint(0);
    float bestDistance = INFINITY;
    if (Finite(position))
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
    agent._placeRequested = false;
    agent._placedType = agent.agentTypeID;
    int index = -1;
    if (best) {
        dtCrowdAgentParams params;
        FillParams(agent, *best, params);
        index = best->crowd->addAgent(&bestPoint.x, &params);
    }
    if (index < 0) {
        if (log && !agent._loggedOffMesh) {
            if (best)
                Log::Errorf("Navigation: agent on {0} finds its crowd full; it stays idle", agent.Name());
            else
                Log::Errorf("Navigation: agent on {0} is not on a navigation mesh of agent type {1}; it stays idle",
                            agent.Name(), agent.agentTypeID);
        }
        agent._loggedOffMesh = agent._loggedOffMesh || log;
        return false;
    }
    agent._instance = best->id;
    agent._crowdIndex = index;
    agent._loggedOffMesh = false;
    agent._position = bestPoint;
    if (agent._hasDestination) RequestTarget(agent);
    return true;
}

bool NavigationSystem::RequestTarget(NavMeshAgent& agent) {
    NavMeshInstance* inst = FindInstance(agent._instance);
    if (!inst) return false;
    Vector3 point;
    const bool wasOffMesh = agent._targetOffMesh, wasFailed = agent._failed;
    agent._targetOffMesh = false;
    dtPolyRef ref = inst->NearestPoly(agent._destination, kTargetExtents, agent.areaMask, &point);
    if (!ref) {
        agent._targetOffMesh = true;
        ref = inst->NearestPoly(agent._destination, kWideTargetExtents, agent.areaMask, &point);
    }
    agent._arrived = false;
    agent._retryTimer = 0;
    agent._remaining = INFINITY;
    // A target that moved a little (a chased runner) slides the end of the current
    // path along the surface instead of planning again.
    dtCrowdAgent* ag = inst->crowd->getEditableAgent(agent._crowdIndex);
    const bool follow = ref && ag && !agent._targetOffMesh && !wasOffMesh && !wasFailed &&
                        FlatDistance(point, V(ag->targetPos)) < kFollowDistance;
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
    if (follow && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->corridor.moveTargetPosition(&point.x, inst->query, inst->crowd->getFilter(ag->params.queryFilterType)) &&
        FlatDistance(V(ag->corridor.getTarget()), point) < 0.01f) {
        ag->targetRef = ag->corridor.getLastPoly();
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        SyncAgentParams(agent);
        return true;
    }
    agent._failed = !ref || !inst->crowd->requestMoveTarget(agent._crowdIndex, ref, &point.x);
    if (agent._failed) inst->crowd->resetMoveTarget(agent._crowdIndex);
    SyncAgentParams(agent);
    return !agent._failed;
}

void NavigationSystem::SyncAgentParams(NavMeshAgent& agent) {
    NavMeshInstance* inst = FindInstance(agent._instance);
    if (!inst || agent._crowdIndex < 0) return;
    dtCrowdAgentParams p;
    FillParams(agent, *inst, p);
    inst->crowd->updateAgentParameters(agent._crowdIndex, &p);
}

bool NavigationSystem::AgentSetDestination(NavMeshAgent& agent, const Vector3& target) {
    if (!CheckPoint(target, "SetDestination")) return false;
    if (agent.agentTypeID != agent._placedType || (agent._instance == 0 && agent._placeRequested))
        PlaceAgent(agent, agent.GetTransform()->Position(), false);
    if (agent._instance == 0) {
        if (!agent._loggedOffMesh)
            Log::Errorf("Navigation: agent on {0} cannot take a destination: it is not on a navigation mesh",
                        agent.Name());
        agent._loggedOffMesh = true;
        return false;
    }
    agent._destination = target;
    agent._hasDestination = true;
    return RequestTarget(agent);
}

bool NavigationSystem::AgentWarp(NavMeshAgent& agent, const Vector3& position) {
    if (!CheckPoint(position, "Warp")) return false;
    const bool hadDestination = agent._hasDestination;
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
        agent._writtenStamp = t->ChangeStamp();
        agent._stampValid = true;
    }
    return true;
}

void NavigationSystem::AgentResetPath(NavMeshAgent& agent) {
    agent._hasDestination = false;
    agent._arrived = false;
    agent._failed = false;
    if (NavMeshInstance* inst = FindInstance(agent._instance)) inst->crowd->resetMoveTarget(agent._crowdIndex);
    SyncAgentParams(agent);
}

void NavigationSystem::AgentSetStopped(NavMeshAgent& agent, bool stopped) {
    agent._isStopped = stopped;
    SyncAgentParams(agent);
}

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
    if (dtStatusFailed(st) || n == 0) return glm::length(V(corridor.getTarget()) - V(ag->npos));
    float sum = glm::length(V(corners) - V(ag->npos));
    for (int i = 1; i < n; ++i) sum += glm::length(V(&corners[i * 3]) - V(&corners[(i - 1) * 3]));
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) sum += glm::length(V(corridor.getTarget()) - V(&corners[(n - 1) * 3]));
    return sum;
}

NavMeshPathStatus NavigationSystem::AgentPathStatus(const NavMeshAgent& agent) const {
    NavMeshInstance* inst = FindInstance(agent._instance);
    if (!inst || agent._failed) return agent._hasDestination ? NavMeshPathStatus::PathInvalid : NavMeshPathStatus::PathComplete;
    if (!agent._hasDestination) return NavMeshPathStatus::PathComplete;
    const dtCrowdAgent* ag = inst->crowd->getAgent(agent._crowdIndex);
    if (!ag || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    if (ag->partial || agent._targetOffMesh) return NavMeshPathStatus::PathPartial;
    return NavMeshPathStatus::PathComplete;
}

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
    return ag ? V(ag->vel) : Vector3(0);
}

NavMeshPath NavigationSystem::AgentPath(const NavMeshAgent& agent) const {
    NavMeshPath path;
    NavMeshInstance* inst = FindInstance(agent._instance);
    if (!inst || !agent._hasDestination) return path;
    const dtCrowdAgent* ag = inst->crowd->getAgent(agent._crowdIndex);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0) return path;
    float corners[256 * 3];
    int n = 0;
    if (dtStatusFailed(inst->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                     ag->corridor.getPathCount(), corners, nullptr, nullptr, &n, 256)))
        return path;
    for (int i = 0; i < n; ++i) path.corners.push_back(V(&corners[i * 3]));
    path.status = AgentPathStatus(agent);
    return path;
}

void NavigationSystem::UpdateAgentsBefore(float dt) {
    std::erase_if(_agents, [](const Ref<NavMeshAgent>& r) { return !r; });
    for (auto& ref : _agents) {
        NavMeshAgent& a = *ref.Get();
        if (!a.IsActiveAndEnabled()) continue;
        Transform* t = a.GetTransform();
        // Someone else moved the object: the agent follows at once.
        const bool movedOutside = a._stampValid && t->ChangeStamp() != a._writtenStamp;
        if (movedOutside) {
            a._stampValid = false;
            if (a.updatePosition) a._placeRequested = true;
        }
        if (a.agentTypeID != a._placedType) a._placeRequested = true;
        if (a._placeRequested && !PlaceAgent(a, t->Position(), true)) {
            // Idle off the mesh until someone moves it (or a mesh is added).
            a._writtenStamp = t->ChangeStamp();
            a._stampValid = true;
        }
        NavMeshInstance* inst = FindInstance(a._instance);
        if (!inst) continue;
        const dtCrowdAgent* ag = inst->crowd->getAgent(a._crowdIndex);
        if (a._hasDestination && !a._failed && ag) {
            // The crowd drops a target whose polygon vanished (a tile was re-cut): ask again.
            if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                a._retryTimer += dt;
                if (a._retryTimer >= kRetryDelay) RequestTarget(a);
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                const float remaining = AgentRemainingDistance(a);
                a._remaining = remaining;
                const float stop = std::max(a.stoppingDistance, kArrivalEpsilon);
                if (!a._arrived && remaining <= stop) a._arrived = true;
                else if (a._arrived && remaining > stop + std::max(0.1f, a.radius * 0.5f)) a._arrived = false;
            }
        }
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
        a->_position = V(ag->npos);
        Transform* t = a->GetTransform();
        if (a->updatePosition) t->SetPosition(a->_position);
        if (a->updateRotation && dt > 0.0f) {
            const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
            if (glm::length(flat) > 0.1f) {
                const Quaternion want = Quat::LookRotation(flat);
                t->SetRotation(Quat::RotateTowards(t->Rotation(), want, a->angularSpeed * dt));
            }
        }
        a->_writtenStamp = t->ChangeStamp();
        a->_stampValid = true;
    }
}

}  // namespace engine

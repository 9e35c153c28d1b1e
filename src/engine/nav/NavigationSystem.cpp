/// NavigationSystem: mesh instances, agent types, queries and the frame. The
/// carving obstacles live in NavigationSystemObstacles.cpp, the agents in NavigationSystemAgents.cpp.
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

// Path ends and ray starts must lie this close to the mesh (half extents, metres).
const Vector3 kTargetExtents(2.0f, 4.0f, 2.0f);
// SamplePosition clamps its search radius to this, so a caller may pass INFINITY and still get a
// finite search box.
constexpr float kMaxQueryDistance = 100000.0f;

}  // namespace


// The list starts with one default agent type and nothing here removes entries, so index 0 stays
// valid.
NavigationSystem::NavigationSystem() : _areaNames(NavMesh::BuiltInAreaNames()) {
    _settings.push_back(NavMeshBuildSettings{});
}

int NavigationSystem::GetAreaFromName(std::string_view name) const {
    // Without this check an empty query would match the first slot whose name is empty.
    if (name.empty()) return -1;
    for (int i = 0; i < NavMesh::MaxAreas; ++i)
        if (_areaNames[size_t(i)] == name) return i;
    return -1;
}

// Names are not checked for duplicates. When two slots share a name, GetAreaFromName returns the
// lower index.
bool NavigationSystem::SetAreaName(int index, const std::string& name) {
    if (index < 0 || index >= NavMesh::MaxAreas)
        return Log::Fail(false, "Navigation: area index {0} is outside 0..{1}", index, NavMesh::MaxAreas - 1);
    _areaNames[size_t(index)] = name;
    return true;
}

std::string NavigationSystem::GetAreaName(int index) const {
    if (index < 0 || index >= NavMesh::MaxAreas) return {};
    return _areaNames[size_t(index)];
}

// Defined here because the header only forward-declares NavMeshInstance, and destroying the
// unique_ptr vector needs the complete type.
NavigationSystem::~NavigationSystem() = default;

NavMeshBuildSettings NavigationSystem::GetSettingsByIndex(int index) const {
    if (index < 0 || index >= int(_settings.size()))
        return Log::Fail(NavMeshBuildSettings{}, "Navigation: no agent type at index {0}", index);
    return _settings[size_t(index)];
}

// The pointer refers into _settings, so a later SetSettings or AddNavMeshData that appends a type
// can invalidate it. Don't keep it across those calls.
const NavMeshBuildSettings* NavigationSystem::GetSettingsByID(int agentTypeID) const {
    for (const auto& s : _settings)
        if (s.agentTypeID == agentTypeID) return &s;
    return nullptr;
}

// agentTypeID is the key: a known ID is overwritten in place, so its index is kept, and an unknown
// one is appended.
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
    // The id is used up only when Init succeeds. Ids start at 1, which leaves 0 free to mean "on
    // no mesh" in an agent's _instance.
    if (!instance->Init(data, _nextInstanceId)) return {};
    ++_nextInstanceId;
    // Settings already registered for this agent type win over the ones stored in the data.
    if (!GetSettingsByID(data->Settings().agentTypeID)) _settings.push_back(data->Settings());
    // Read before the move below, which leaves the local pointer null.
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
            // The agents are not taken out of the crowd one by one, since it goes with the
            // instance erased below. Clearing the id and index keeps them from pointing at it, and
            // the place request lets the next frame try the remaining meshes.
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
    if (!NavCheckPoint(p, "SamplePosition")) return false;
    // Written as a negated comparison so that NaN is rejected together with negative distances.
    if (!(maxDistance >= 0.0f))
        return Log::Fail(false, "Navigation: SamplePosition got a bad distance {0}", maxDistance);
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    // A mask that yields no area flags could match no polygon, so the meshes need not be searched.
    if (NavAreaFlags(areaMask) == 0) return false;
    bool found = false;
    for (const auto& inst : _instances) {
        if (agentTypeID != NavMesh::AnyAgentType && inst->agentTypeID != agentTypeID) continue;
        NavMeshHit h;
        // Keeps the nearest result over all matching meshes. The first comparison is against the
        // distance of the freshly reset hit, so that default must be larger than any distance to
        // be accepted.
        if (inst->Sample(p, maxDistance, areaMask, h) && h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    }
    return found;
}

bool NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path,
                                     int agentTypeID) {
    // Cleared before the checks, so a failed call leaves no corners from an earlier path.
    path.ClearCorners();
    if (!NavCheckPoint(from, "CalculatePath") || !NavCheckPoint(to, "CalculatePath")) return false;
    if (NavAreaFlags(areaMask) == 0) return false;
    // The mesh under the start decides (the nearest one when several overlap).
    NavMeshInstance* best = nullptr;
    float bestDistance = INFINITY;
    for (const auto& inst : _instances) {
        if (agentTypeID != NavMesh::AnyAgentType && inst->agentTypeID != agentTypeID) continue;
        Vector3 nearest;
        if (inst->NearestPoly(from, kTargetExtents, areaMask, &nearest)) {
            const float d = glm::length(nearest - from);
            // Strictly smaller, so at equal distance the mesh added first is kept.
            if (d < bestDistance) {
                bestDistance = d;
                best = inst.get();
            }
        }
    }
    // The whole path is planned on one mesh. If the target lies on another, the meshes are not
    // joined.
    return best && best->Path(from, to, areaMask, path);
}

bool NavigationSystem::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit, int areaMask,
                               int agentTypeID) {
    hit = NavMeshHit{};
    if (!NavCheckPoint(from, "Raycast") || !NavCheckPoint(to, "Raycast")) return false;
    for (const auto& inst : _instances) {
        if (agentTypeID != NavMesh::AnyAgentType && inst->agentTypeID != agentTypeID) continue;
        // The first matching mesh near the start handles the ray, in the order the meshes were
        // added. Unlike CalculatePath, it does not look for the nearest one.
        if (inst->NearestPoly(from, kTargetExtents, areaMask, nullptr)) return inst->Raycast(from, to, areaMask, hit);
    }
    // With no mesh under the start, the ray counts as blocked at once: a hit at the start with
    // distance 0. Non-finite input returns false instead.
    hit.position = from;
    hit.distance = 0;
    hit.hit = true;
    return true;
}

bool NavigationSystem::FindClosestEdge(const Vector3& p, NavMeshHit& hit, int areaMask, int agentTypeID) {
    hit = NavMeshHit{};
    if (!NavCheckPoint(p, "FindClosestEdge")) return false;
    for (const auto& inst : _instances) {
        if (agentTypeID != NavMesh::AnyAgentType && inst->agentTypeID != agentTypeID) continue;
        // The first mesh that finds an edge ends the search, even if a later mesh has a closer
        // one.
        if (inst->ClosestEdge(p, areaMask, hit)) return true;
    }
    return false;
}

NavMeshTriangulation NavigationSystem::CalculateTriangulation(int agentTypeID) const {
    NavMeshTriangulation out;
    // Every matching mesh is handed the same output object, so the result covers all of them.
    for (const auto& inst : _instances)
        if (agentTypeID == NavMesh::AnyAgentType || inst->agentTypeID == agentTypeID) inst->Triangulate(out);
    return out;
}

// ---- Frame -----------------------------------------------------------------------------------------

void NavigationSystem::AfterUpdate() {
    const float dt = Time::deltaTime;
    // The order matters: obstacle changes are queued first, then tiles are re-cut, and only then
    // do agents choose targets and move, so they work on this frame's mesh.
    UpdateObstacles(dt);
    for (auto& inst : _instances) inst->UpdateTiles(maxTileUpdatesPerFrame);
    for (auto& o : _obstacles) {
        if (NavMeshObstacle* ob = o->obstacle.Get()) {
            // Version 0 means the obstacle has never been carved. With no meshes loaded the loop
            // below changes nothing, and a wanted obstacle with a version reports as carved.
            bool carved = o->version != 0 && o->wanted;
            for (auto& inst : _instances) {
                auto it = inst->carved.find(o->key);
                // One lagging mesh is enough to clear the flag: each must hold this obstacle's
                // current version and have upToDate set, which UpdateObstacles clears whenever it
                // completes a change.
                carved = carved && inst->upToDate && it != inst->carved.end() && it->second.version == o->version;
            }
            ob->_carved = carved;
        }
    }
    UpdateAgentsBefore(dt);
    // A zero time step skips only the crowd simulation. Placement, target requests and transform
    // writes around it still run, so a moved agent is picked up while time stands still.
    if (dt > 0.0f)
        for (auto& inst : _instances) inst->crowd->update(dt, nullptr);
    UpdateAgentsAfter(dt);
}

void NavigationSystem::OnObjectDestroying(GameObject& object) {
    // Unregistering an agent takes it out of its crowd at once. An obstacle is only detached here,
    // and UpdateObstacles removes its boxes over the following frames.
    for (NavMeshAgent* a : object.GetComponents<NavMeshAgent>()) UnregisterAgent(a);
    for (NavMeshObstacle* o : object.GetComponents<NavMeshObstacle>()) UnregisterObstacle(o);
}


}  // namespace engine

/*
 * Forwards static navigation calls to the NavigationSystem of the current scene and decides what
 * callers get when there is none. Calls that need a system go through CurrentSystem, which logs
 * the missing scene; name lookups and removals look for an existing system quietly and fall back
 * to the built-in names or do nothing. Queries clear their output before asking for the system, so
 * a failed call leaves no earlier result behind. Path length and line building use the path's
 * corners alone.
 */
#include "engine/nav/NavMesh.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {

// Null means there is no current scene, and each caller turns that into its own empty answer.
// `what` puts the called method's name in the log line.
NavigationSystem* CurrentSystem(const char* what) {
    Scene* scene = Scene::Current();
    if (!scene) return Log::Fail(nullptr, "Navigation: {0} needs a scene", what);
    return &scene->System<NavigationSystem>();
}

}  // namespace

float NavMeshPath::Length() const {
    float sum = 0;
    // Starting at 1 makes a path of no corners or one corner 0 long. Corners (0, 0, 0), (3, 0, 4)
    // and (3, 0, 10) give 5 + 6 = 11.
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::length(corners[i] - corners[i - 1]);
    return sum;
}

const std::array<std::string, NavMesh::MaxAreas>& NavMesh::BuiltInAreaNames() {
    // Built on the first call and shared afterwards, so the returned reference stays usable.
    // Indices 4 to 15 keep empty names, which mark them as unnamed.
    static const std::array<std::string, MaxAreas> names = [] {
        std::array<std::string, MaxAreas> n;
        n[WalkableArea] = "Walkable";
        n[NotWalkableArea] = "Not Walkable";
        n[JumpArea] = "Jump";
        n[LootArea] = "Loot";
        return n;
    }();
    return names;
}

int NavMesh::GetAreaFromName(std::string_view name) {
    if (Scene* scene = Scene::Current())
        if (auto* s = scene->FindSystem<NavigationSystem>()) return s->GetAreaFromName(name);
    // Unnamed slots hold empty strings, so without this check an empty name would match index 4.
    if (name.empty()) return -1;
    for (int i = 0; i < MaxAreas; ++i)
        if (BuiltInAreaNames()[size_t(i)] == name) return i;
    return -1;
}

bool NavMesh::SetAreaName(int index, const std::string& name) {
    NavigationSystem* s = CurrentSystem("SetAreaName");
    return s && s->SetAreaName(index, name);
}

std::string NavMesh::GetAreaName(int index) {
    if (Scene* scene = Scene::Current())
        if (auto* s = scene->FindSystem<NavigationSystem>()) return s->GetAreaName(index);
    // The range is checked before the cast, since a negative index would turn into a huge one.
    return index >= 0 && index < MaxAreas ? BuiltInAreaNames()[size_t(index)] : std::string();
}

int NavMesh::GetSettingsCount() {
    NavigationSystem* s = CurrentSystem("GetSettingsCount");
    return s ? s->GetSettingsCount() : 0;
}

NavMeshBuildSettings NavMesh::GetSettingsByIndex(int index) {
    NavigationSystem* s = CurrentSystem("GetSettingsByIndex");
    return s ? s->GetSettingsByIndex(index) : NavMeshBuildSettings{};
}

const NavMeshBuildSettings* NavMesh::GetSettingsByID(int agentTypeID) {
    NavigationSystem* s = CurrentSystem("GetSettingsByID");
    return s ? s->GetSettingsByID(agentTypeID) : nullptr;
}

void NavMesh::SetSettings(const NavMeshBuildSettings& settings) {
    if (NavigationSystem* s = CurrentSystem("SetSettings")) s->SetSettings(settings);
}

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<const NavMeshData> data) {
    NavigationSystem* s = CurrentSystem("AddNavMeshData");
    return s ? s->AddNavMeshData(std::move(data)) : NavMeshDataInstance{};
}

// Unlike adding, removing without a scene or a system is silent.
void NavMesh::RemoveNavMeshData(NavMeshDataInstance instance) {
    if (Scene* scene = Scene::Current())
        if (auto* s = scene->FindSystem<NavigationSystem>()) s->RemoveNavMeshData(instance);
}

void NavMesh::RemoveAllNavMeshData() {
    if (Scene* scene = Scene::Current())
        if (auto* s = scene->FindSystem<NavigationSystem>()) s->RemoveAllNavMeshData();
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask,
                             int agentTypeID) {
    hit = NavMeshHit{};
    NavigationSystem* s = CurrentSystem("SamplePosition");
    return s && s->SamplePosition(sourcePosition, hit, maxDistance, areaMask, agentTypeID);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path, int agentTypeID) {
    path.ClearCorners();
    NavigationSystem* s = CurrentSystem("CalculatePath");
    return s && s->CalculatePath(sourcePosition, targetPosition, areaMask, path, agentTypeID);
}

// Without a scene this returns false, the same value as for a ray that reaches its target; the hit
// then keeps its defaults, with an infinite distance.
bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask,
                      int agentTypeID) {
    hit = NavMeshHit{};
    NavigationSystem* s = CurrentSystem("Raycast");
    return s && s->Raycast(sourcePosition, targetPosition, hit, areaMask, agentTypeID);
}

bool NavMesh::FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask, int agentTypeID) {
    hit = NavMeshHit{};
    NavigationSystem* s = CurrentSystem("FindClosestEdge");
    return s && s->FindClosestEdge(sourcePosition, hit, areaMask, agentTypeID);
}

NavMeshTriangulation NavMesh::CalculateTriangulation(int agentTypeID) {
    NavigationSystem* s = CurrentSystem("CalculateTriangulation");
    return s ? s->CalculateTriangulation(agentTypeID) : NavMeshTriangulation{};
}

std::vector<Vector3> NavMesh::PathLines(const NavMeshPath& path) {
    std::vector<Vector3> lines;
    // Inner corners are written twice, as the end of one segment and the start of the next:
    // corners a, b, c give a, b, b, c.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        lines.push_back(path.corners[i - 1]);
        lines.push_back(path.corners[i]);
    }
    return lines;
}

}  // namespace engine

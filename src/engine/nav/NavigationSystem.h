#pragma once
/// The scene's navigation: the loaded meshes (one runtime mesh, tile cache and
/// crowd per added data), the list of agent types, the agents and the carving
/// obstacles. Each frame, after Update, it applies obstacle changes to the
/// tile caches, re-cuts the touched tiles, steps the crowds and writes the
/// agents' positions to their transforms. Reach it with scene.System<NavigationSystem>()
/// or through the static NavMesh functions.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
struct NavMeshInstance;
}  // namespace engine
struct dtCrowdAgentParams;
namespace engine {

class NavigationSystem : public SceneSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    /// Agents move after other systems' AfterUpdate (UI clicks) have run.
    int Order() const override { return SystemOrder::Navigation; }
    void AfterUpdate() override;
    void OnObjectDestroying(GameObject& object) override;

    // ---- Areas (this scene's table; see NavMesh for the built-in names) -------------------------
    int GetAreaFromName(std::string_view name) const;
    bool SetAreaName(int index, const std::string& name);
    std::string GetAreaName(int index) const;

    // ---- Agent types ----------------------------------------------------------------------------
    int GetSettingsCount() const { return int(_settings.size()); }
    NavMeshBuildSettings GetSettingsByIndex(int index) const;
    const NavMeshBuildSettings* GetSettingsByID(int agentTypeID) const;
    void SetSettings(const NavMeshBuildSettings& settings);

    // ---- Data -----------------------------------------------------------------------------------
    NavMeshDataInstance AddNavMeshData(std::shared_ptr<const NavMeshData> data);
    void RemoveNavMeshData(NavMeshDataInstance instance);
    void RemoveAllNavMeshData();
    int InstanceCount() const { return int(_instances.size()); }

    // ---- Queries (see NavMesh) ----------------------------------------------------------------
    bool SamplePosition(const Vector3& p, NavMeshHit& hit, float maxDistance, int areaMask, int agentTypeID);
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path, int agentTypeID);
    bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit, int areaMask, int agentTypeID);
    bool FindClosestEdge(const Vector3& p, NavMeshHit& hit, int areaMask, int agentTypeID);
    NavMeshTriangulation CalculateTriangulation(int agentTypeID) const;

    /// Most tile re-cuts per mesh and frame (carving cost is bounded by it).
    int maxTileUpdatesPerFrame = 16;

    // ---- Called by the components ----------------------------------------------------------
    void RegisterAgent(NavMeshAgent* agent);
    void UnregisterAgent(NavMeshAgent* agent);
    void RegisterObstacle(NavMeshObstacle* obstacle);
    void UnregisterObstacle(NavMeshObstacle* obstacle);
    bool AgentSetDestination(NavMeshAgent& agent, const Vector3& target);
    bool AgentWarp(NavMeshAgent& agent, const Vector3& position);
    void AgentResetPath(NavMeshAgent& agent);
    void AgentSetStopped(NavMeshAgent& agent, bool stopped);
    float AgentRemainingDistance(const NavMeshAgent& agent) const;
    NavMeshPathStatus AgentPathStatus(const NavMeshAgent& agent) const;
    bool AgentPathPending(const NavMeshAgent& agent) const;
    Vector3 AgentVelocity(const NavMeshAgent& agent) const;
    NavMeshPath AgentPath(const NavMeshAgent& agent) const;

    /// A carving box in world space (used inside the module).
    struct CarveShape {
        Vector3 center{0}, half{0};
        float yaw = 0;  ///< radians about +Y
    };

private:
    struct ObstacleState {
        Ref<NavMeshObstacle> obstacle;  // empty once unregistered: uncarve, then drop
        uint64_t key = 0;
        bool fresh = true;      // just enabled: counts as standing still
        bool wanted = false;    // should carve now
        bool dirtyAll = false;  // a mesh was added: carve it too
        uint32_t version = 0;   // bumps whenever the carved shape or wanted changes
        float stillTime = 0;
        CarveShape anchor, applied;
    };
    bool ObstacleShape(NavMeshObstacle& obstacle, CarveShape& shape);
    void FillParams(NavMeshAgent& agent, NavMeshInstance& instance, dtCrowdAgentParams& params);
    NavMeshInstance* FindInstance(int id) const;
    bool PlaceAgent(NavMeshAgent& agent, const Vector3& position, bool log, bool keepOnFailure = false);
    void RemoveFromCrowd(NavMeshAgent& agent);
    void SyncAgentParams(NavMeshAgent& agent);
    bool RequestTarget(NavMeshAgent& agent);
    void UpdateObstacles(float dt);
    void UpdateAgentsBefore(float dt);
    void UpdateAgentsAfter(float dt);

    std::vector<NavMeshBuildSettings> _settings;
    std::array<std::string, NavMesh::MaxAreas> _areaNames;
    std::vector<std::unique_ptr<NavMeshInstance>> _instances;
    std::vector<Ref<NavMeshAgent>> _agents;
    std::vector<std::unique_ptr<ObstacleState>> _obstacles;
    int _nextInstanceId = 1;
    uint64_t _nextObstacleKey = 1;
};

}  // namespace engine

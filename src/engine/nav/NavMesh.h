#pragma once
/// Queries on the navigation meshes of the current scene, and the project's
/// table of area names. Every query takes an area mask (bit `1 << area`,
/// AllAreas for any) and an agent type (AnyAgentType: every loaded mesh).
/// Bad input (NaN points, negative distances) logs one line and finds nothing.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

/// Result of a point query.
struct NavMeshHit {
    /// The point found on the mesh (or where a ray stopped).
    Vector3 position{0};
    /// Surface normal at a hit edge (FindClosestEdge, Raycast); up otherwise.
    Vector3 normal{0, 1, 0};
    /// Metres from the query point to `position`.
    float distance = INFINITY;
    /// Area mask (1 << area) of the polygon at `position`; 0 when nothing was found.
    int mask = 0;
    /// True when something was found (or, for Raycast, when the ray was blocked).
    bool hit = false;
};

enum class NavMeshPathStatus {
    PathComplete,  ///< reaches the target
    PathPartial,   ///< ends at the reachable point nearest to the target
    PathInvalid,   ///< no path (start off the mesh, bad input, no mesh)
};

/// A computed path: its status and corner points, start to end.
struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    /// Sum of the corner-to-corner lengths in metres.
    float Length() const;
};

/// The loaded meshes as triangles, for debug drawing.
struct NavMeshTriangulation {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;  ///< 3 per triangle, front face up
    std::vector<int> areas;         ///< area index per triangle
};

/// Handle of data added to a scene (NavMesh::AddNavMeshData); 0 names nothing.
struct NavMeshDataInstance {
    int id = 0;
    bool Valid() const { return id != 0; }
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    /// Area indices run 0..MaxAreas-1.
    static constexpr int MaxAreas = 16;
    /// Built-in areas.
    static constexpr int WalkableArea = 0, NotWalkableArea = 1, JumpArea = 2, LootArea = 3;
    /// Agent type argument meaning "any loaded mesh".
    static constexpr int AnyAgentType = -1;

    // ---- Areas (the current scene's table; a new scene has the built-in names) ------------
    /// Index of a named area, -1 when unknown. Built in: "Walkable" 0, "Not Walkable" 1,
    /// "Jump" 2, "Loot" 3.
    static int GetAreaFromName(std::string_view name);
    /// Names a free index (or renames one). False and a log line for an index out of
    /// range or without a scene.
    static bool SetAreaName(int index, const std::string& name);
    /// The area's name, empty when unnamed.
    static std::string GetAreaName(int index);
    /// The names every new table starts with.
    static const std::array<std::string, MaxAreas>& BuiltInAreaNames();

    // ---- Agent types (the current scene's navigation system) ------------------------------
    static int GetSettingsCount();
    /// Settings at an index of the list; the default settings when out of range (logged).
    static NavMeshBuildSettings GetSettingsByIndex(int index);
    /// Settings of a type id; nullptr when unknown.
    static const NavMeshBuildSettings* GetSettingsByID(int agentTypeID);
    /// Adds or replaces the settings of `settings.agentTypeID`.
    static void SetSettings(const NavMeshBuildSettings& settings);

    // ---- Data -----------------------------------------------------------------------------
    /// Loads baked data into the current scene; an empty handle when there is no scene or no data.
    static NavMeshDataInstance AddNavMeshData(std::shared_ptr<const NavMeshData> data);
    static void RemoveNavMeshData(NavMeshDataInstance instance);
    static void RemoveAllNavMeshData();

    // ---- Queries ----------------------------------------------------------------------------
    /// Nearest mesh point within `maxDistance` metres of `sourcePosition` on the areas of `areaMask`.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask, int agentTypeID = AnyAgentType);
    /// Path from `sourcePosition` (must be within a couple of metres of the mesh) to
    /// `targetPosition`. True when a complete or partial path was found.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path, int agentTypeID = AnyAgentType);
    /// Walks the mesh surface from source toward target. True when an edge blocks it
    /// (hit.position is where), false when the target is reached.
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                        int areaMask, int agentTypeID = AnyAgentType);
    /// Nearest boundary edge of the mesh from a point on it (searches up to 100 m).
    static bool FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask,
                                int agentTypeID = AnyAgentType);

    // ---- Debug drawing ----------------------------------------------------------------------
    /// Every polygon of the loaded meshes of a type (AnyAgentType: all) as triangles.
    static NavMeshTriangulation CalculateTriangulation(int agentTypeID = AnyAgentType);
    /// A path as line segments (pairs of points), for a line renderer.
    static std::vector<Vector3> PathLines(const NavMeshPath& path);
};

}  // namespace engine

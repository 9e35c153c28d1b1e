#pragma once
/// Private to the navigation module: the runtime of one added NavMeshData
/// (Detour mesh, tile cache, query and crowd) and the helpers the module's .cpp
/// files share. Detour types are only forward-declared here.
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/nav/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
class dtCrowd;
class dtQueryFilter;
struct dtTileCacheAlloc;
struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace engine {

/// Packs and unpacks the tile layers (run-length code; damaged input is refused).
dtTileCacheCompressor& NavLayerCompressor();
/// Include flags of a query filter for an area mask (poly flags are 1 << area).
uint16_t NavAreaFlags(int areaMask);

inline Vector3 NavVec(const float* p) { return Vector3(p[0], p[1], p[2]); }
inline bool NavFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline float NavFlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
/// Logs one line and returns false for a point that is not a number.
bool NavCheckPoint(const Vector3& p, const char* what);

struct NavMeshInstance {
    int id = 0;
    int agentTypeID = 0;
    std::shared_ptr<const NavMeshData> data;
    dtNavMesh* nav = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::unique_ptr<dtTileCacheAlloc> alloc;
    std::unique_ptr<dtTileCacheMeshProcess> process;
    /// Area masks of the crowd's query filters (slot = index).
    std::vector<int> filterMasks;
    /// Carved obstacles: obstacle key -> its tile-cache obstacle refs (a box is
    /// cut into pieces so that each touches few tiles) and the version they show.
    struct Carve {
        std::vector<uint32_t> refs;
        uint32_t version = 0;   // the obstacle version these refs show in full
        uint32_t building = 0;  // the version whose pieces are being added
    };
    std::unordered_map<uint64_t, Carve> carved;
    /// True when no obstacle change waits for a tile re-cut.
    bool upToDate = true;

    NavMeshInstance();
    ~NavMeshInstance();
    /// Builds the runtime from the data. False (logged) when Detour refuses it.
    bool Init(std::shared_ptr<const NavMeshData> data, int id);
    /// Crowd filter slot for a mask (shared by agents with the same mask; 0 when full).
    int FilterSlot(int areaMask);
    /// Largest agent radius the crowd accepts (its proximity grid is sized by it).
    float CrowdMaxRadius() const;
    /// Applies pending obstacle changes and re-cuts up to `maxTiles` tiles.
    void UpdateTiles(int maxTiles);

    // Queries: see NavMesh.
    bool Sample(const Vector3& p, float maxDistance, int areaMask, NavMeshHit& hit) const;
    /// Nearest polygon within the box of half extents; 0 when none.
    uint32_t NearestPoly(const Vector3& p, const Vector3& halfExtents, int areaMask, Vector3* nearest) const;
    uint32_t NearestPolyInBox(const Vector3& p, const Vector3& halfExtents, int areaMask, Vector3* nearest) const;
    bool Path(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const;
    bool Raycast(const Vector3& from, const Vector3& to, int areaMask, NavMeshHit& hit) const;
    bool ClosestEdge(const Vector3& p, int areaMask, NavMeshHit& hit) const;
    void Triangulate(NavMeshTriangulation& out) const;
};

}  // namespace engine

/*
 * Turns baked tile layers into a live Detour mesh and answers spatial queries on it. Init feeds
 * the layers to a tile cache, which cuts each into polygons for the mesh; the query object and the
 * crowd are then created on that same mesh. Init must succeed before anything else is called,
 * since the other methods use these pointers unchecked. Queries snap their input to a nearby
 * polygon first, then hand Detour a filter made from the area mask. UpdateTiles changes the mesh
 * in place, so later queries see holes cut by obstacles.
 */
#include "engine/nav/NavMeshInstance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "DetourTileCache.h"
#include "DetourTileCacheBuilder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kMaxObstacles = 4096;
constexpr int kMaxCrowdAgents = 256;
// Search nodes findPath may use. When they run out, Detour returns the route to the polygon
// nearest the goal, marked partial.
constexpr int kQueryNodes = 8192;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// Path end points must lie this close to the mesh (half extents, metres).
const Vector3 kEndpointExtents(2.0f, 4.0f, 2.0f);
// A target farther off the mesh is looked for this far to end a partial path.
const Vector3 kWideExtents(50.0f, 50.0f, 50.0f);

// Polygon areas come out of the tile cache shifted by one (0 is "no floor");
// shift them back and give each polygon the flag bit of its area.
struct AreaFlagsProcess final : dtTileCacheMeshProcess {
    // Area 4 from the cache becomes area 3 with flag 8 (1 << 3). Anything outside 1..MaxAreas gets
    // no flag, and Detour's filter passes a polygon only if it shares a flag with the include
    // mask, so no query enters it.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            const int a = polyAreas[i];
            if (a >= 1 && a <= NavMesh::MaxAreas) {
                polyAreas[i] = static_cast<unsigned char>(a - 1);
                polyFlags[i] = static_cast<unsigned short>(1u << (a - 1));
            } else {
                polyAreas[i] = 0;
                polyFlags[i] = 0;
            }
        }
    }
};

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 0 or 1 gives 1.
unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds up: the number of bits needed to index v entries, so 8 gives 3 and 5 also gives 3.
int Log2(unsigned v) {
    int r = 0;
    while ((1u << r) < v) ++r;
    return r;
}

// Area costs stay at Detour's default of 1, so the mask decides where a path may go but makes no
// allowed area dearer than another.
dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(NavAreaFlags(areaMask));
    f.setExcludeFlags(0);
    return f;
}


}  // namespace

NavMeshInstance::NavMeshInstance() = default;

// The crowd and the query point into the mesh, so they go before it. The cache frees its memory
// through `alloc`, which is still alive here because members are destroyed after this body.
// Detour's free functions accept null, so an instance whose Init stopped halfway is cleaned up
// too.
NavMeshInstance::~NavMeshInstance() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(nav);
}

bool NavMeshInstance::Init(std::shared_ptr<const NavMeshData> source, int instanceId) {
    data = std::move(source);
    id = instanceId;
    agentTypeID = data->Settings().agentTypeID;
    const NavMeshData::Grid& g = data->GetGrid();
    // Counts at least one layer, so the sizes below stay valid for data without tiles.
    const unsigned layerCount = unsigned(std::max(1, data->LayerCount()));
    // A 32-bit polygon reference holds salt, tile and polygon index. Tile and polygon share 22
    // bits here, leaving the 10 salt bits Detour demands. 100 layers round up to 128 tiles, 7
    // bits, which leaves 15 bits or 32768 polygons per tile. The limit of 14 tile bits still
    // leaves 256.
    const int tileBits = Log2(NextPow2(layerCount));
    if (tileBits > 14)
        return Log::Fail(false, "Navigation: mesh of agent type {0} has too many tiles ({1})", agentTypeID, layerCount);
    // Whatever was allocated before the failure stays in the members for the destructor to free.
    auto failed = [&](const char* what) {
        Log::Errorf("Navigation: cannot load mesh of agent type {0}: {1}", agentTypeID, what);
        return false;
    };

    dtTileCacheParams tcp;
    std::memset(&tcp, 0, sizeof tcp);
    std::copy(g.origin, g.origin + 3, tcp.orig);
    tcp.cs = g.cellSize;
    tcp.ch = g.cellHeight;
    tcp.width = g.tileSize;
    tcp.height = g.tileSize;
    tcp.walkableHeight = g.walkableHeight;
    tcp.walkableRadius = g.walkableRadius;
    tcp.walkableClimb = g.walkableClimb;
    tcp.maxSimplificationError = g.maxSimplificationError;
    tcp.maxTiles = int(NextPow2(layerCount));
    tcp.maxObstacles = kMaxObstacles;
    alloc = std::make_unique<dtTileCacheAlloc>();
    process = std::make_unique<AreaFlagsProcess>();
    cache = dtAllocTileCache();
    // The cache keeps raw pointers to the allocator, compressor and mesh process, so all three
    // must outlive it.
    if (!cache || dtStatusFailed(cache->init(&tcp, alloc.get(), &NavLayerCompressor(), process.get())))
        return failed("tile cache");

    dtNavMeshParams np;
    std::memset(&np, 0, sizeof np);
    std::copy(g.origin, g.origin + 3, np.orig);
    // The mesh measures tiles in metres, the cache in voxels. Both must describe the same grid and
    // origin, or tiles would land in the wrong cells.
    np.tileWidth = float(g.tileSize) * g.cellSize;
    np.tileHeight = np.tileWidth;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);
    nav = dtAllocNavMesh();
    if (!nav || dtStatusFailed(nav->init(&np))) return failed("mesh");

    std::vector<dtCompressedTileRef> refs;
    refs.reserve(data->Layers().size());
    for (const auto& layer : data->Layers()) {
        dtCompressedTileRef ref = 0;
        // The layer bytes stay owned by the shared data (flag 0: the cache never frees them).
        auto* bytes = const_cast<unsigned char*>(layer.data());
        // The cache stores this pointer without copying the bytes, so `data` must stay held for as
        // long as the cache lives.
        if (dtStatusFailed(cache->addTile(bytes, int(layer.size()), 0, &ref))) return failed("tile layer");
        refs.push_back(ref);
    }
    // Each call unpacks one layer, builds its polygons, runs AreaFlagsProcess on them and adds the
    // tile to the mesh, which links it to neighbours already there.
    for (dtCompressedTileRef ref : refs)
        if (dtStatusFailed(cache->buildNavMeshTile(ref, nav))) return failed("tile build");

    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(nav, kQueryNodes))) return failed("query");
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(kMaxCrowdAgents, CrowdMaxRadius(), nav)) return failed("crowd");
    // Avoidance at the cheap quality: a few dozen agents per match steer fine with it.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    // The set was copied from slot 0, so fields not named here keep Detour's defaults when it is
    // written back.
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    // Slot 0 is reserved for all areas; FilterSlot falls back to it when the slots run out.
    filterMasks.assign(1, NavMesh::AllAreas);
    crowd->getEditableFilter(0)->setIncludeFlags(NavAreaFlags(NavMesh::AllAreas));
    return true;
}

// An agent radius of 0.5 gives 2 m; small agents, such as 0.2, get the 1 m floor.
float NavMeshInstance::CrowdMaxRadius() const { return std::max(data->Settings().agentRadius * 4.0f, 1.0f); }

// Infinities are refused as well.
bool NavCheckPoint(const Vector3& p, const char* what) {
    if (NavFinite(p)) return true;
    Log::Errorf("Navigation: {0} got a point that is not a number", what);
    return false;
}

// Compares the resulting flags, not the raw masks, so masks that differ only in bits NavAreaFlags
// drops share a slot. Slots are not released, and an index here must equal the crowd's filter
// index. When full, the agent gets slot 0 and with it every area.
int NavMeshInstance::FilterSlot(int areaMask) {
    for (size_t i = 0; i < filterMasks.size(); ++i)
        if (NavAreaFlags(filterMasks[i]) == NavAreaFlags(areaMask)) return int(i);
    if (int(filterMasks.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    filterMasks.push_back(areaMask);
    crowd->getEditableFilter(int(filterMasks.size() - 1))->setIncludeFlags(NavAreaFlags(areaMask));
    return int(filterMasks.size() - 1);
}

// One cache update re-cuts at most one tile, so the loop count is the tile budget. A budget of 0
// or less still makes one call, and the loop ends early once nothing is waiting.
void NavMeshInstance::UpdateTiles(int maxTiles) {
    bool done = false;
    for (int i = 0; i < std::max(1, maxTiles) && !done; ++i)
        if (dtStatusFailed(cache->update(0.0f, nav, &done))) break;
    upToDate = done;
}

uint32_t NavMeshInstance::NearestPoly(const Vector3& p, const Vector3& halfExtents, int areaMask,
                                      Vector3* nearest) const {
    // Large boxes hold many polygons: search a small box first and grow it. A
    // hit no farther than the box's half size is also the nearest in the big box.
    Vector3 box = glm::min(halfExtents, Vector3(2.0f));
    // With half extents of 50 the box grows 2, 8, 32, 50. The clamp makes it equal `halfExtents`
    // exactly, which ends the loop; extents of 2 or less skip it.
    while (box != halfExtents) {
        Vector3 found;
        const dtPolyRef ref = NearestPolyInBox(p, box, areaMask, &found);
        // A hit in a corner of the 2 m box may be 2.8 m away while a nearer polygon lies 2.1 m
        // off, just outside. Only a hit within the smallest half size rules that out.
        if (ref && glm::length(found - p) <= std::min({box.x, box.y, box.z})) {
            if (nearest) *nearest = found;
            return ref;
        }
        box = glm::min(box * 4.0f, halfExtents);
    }
    return NearestPolyInBox(p, halfExtents, areaMask, nearest);
}

// `nearest` may be null and is written only when a polygon is found. A failed query also returns
// 0.
uint32_t NavMeshInstance::NearestPolyInBox(const Vector3& p, const Vector3& halfExtents, int areaMask,
                                           Vector3* nearest) const {
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef ref = 0;
    float n[3] = {p.x, p.y, p.z};
    const float c[3] = {p.x, p.y, p.z}, e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (dtStatusFailed(query->findNearestPoly(c, e, &filter, &ref, n))) return 0;
    if (ref && nearest) *nearest = NavVec(n);
    return ref;
}

bool NavMeshInstance::Sample(const Vector3& p, float maxDistance, int areaMask, NavMeshHit& hit) const {
    Vector3 nearest;
    const dtPolyRef ref = NearestPoly(p, Vector3(maxDistance), areaMask, &nearest);
    if (!ref) return false;
    const float d = glm::length(nearest - p);
    // The search volume is a box, whose corners reach beyond maxDistance: with 1 m, a point offset
    // by 0.9 in x and z is 1.27 m away and is refused. `hit` is left untouched then.
    if (d > maxDistance) return false;
    unsigned char area = 0;
    nav->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.normal = Vector3(0, 1, 0);
    hit.distance = d;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

// Finds a corridor of polygons first, then pulls a straight line through it to get the corners.
// Returns true for partial paths as well; the status tells them apart.
bool NavMeshInstance::Path(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    Vector3 start, end;
    const dtPolyRef startRef = NearestPoly(from, kEndpointExtents, areaMask, &start);
    if (!startRef) return false;
    bool endOnMesh = true;
    dtPolyRef endRef = NearestPoly(to, kEndpointExtents, areaMask, &end);
    if (!endRef) {
        endOnMesh = false;
        // The target is off the mesh, so the path leads to the nearest reachable-looking spot and
        // can only count as partial.
        endRef = NearestPoly(to, kWideExtents, areaMask, &end);
        if (!endRef) return false;
    }
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st = query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // If the goal is cut off, the corridor ends at the polygon closest to it. A corridor that
    // fills the buffer stops short too, and both cases fail this test.
    const bool reached = polys[npolys - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (!reached) {
        float closest[3];
        // The corner search needs an end point inside the corridor, so the end moves to the point
        // of the last polygon closest to the goal.
        if (dtStatusFailed(query->closestPointOnPoly(polys[npolys - 1], &end.x, closest, nullptr))) return false;
        end = NavVec(closest);
    }
    float corners[kMaxCorners * 3];
    int ncorners = 0;
    if (dtStatusFailed(query->findStraightPath(&start.x, &end.x, polys, npolys, corners, nullptr, nullptr,
                                               &ncorners, kMaxCorners)) || ncorners == 0)
        return false;
    for (int i = 0; i < ncorners; ++i) path.corners.push_back(NavVec(&corners[i * 3]));
    path.status = reached && endOnMesh ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

// Returns true when the way is blocked. Distances run from the snapped start, not from `from`.
bool NavMeshInstance::Raycast(const Vector3& from, const Vector3& to, int areaMask, NavMeshHit& hit) const {
    Vector3 start;
    const dtPolyRef startRef = NearestPoly(from, kEndpointExtents, areaMask, &start);
    hit = NavMeshHit{};
    // A start off the mesh counts as blocked on the spot, with distance 0.
    if (!startRef) {
        hit.position = from;
        hit.distance = 0;
        hit.hit = true;
        return true;
    }
    const dtQueryFilter filter = MakeFilter(areaMask);
    float t = 0, normal[3] = {0, 0, 0};
    dtPolyRef visited[kMaxPathPolys];
    int nvisited = 0;
    const float end[3] = {to.x, to.y, to.z};
    if (dtStatusFailed(query->raycast(startRef, &start.x, end, &filter, &t, normal, visited, &nvisited, kMaxPathPolys)))
        return false;
    // The last polygon entered supplies both the area mask and the floor height at the end of the
    // ray.
    const dtPolyRef last = nvisited > 0 ? visited[nvisited - 1] : startRef;
    unsigned char area = 0;
    nav->getPolyArea(last, &area);
    hit.mask = 1 << area;
    // Detour reports FLT_MAX when the ray reaches its end without meeting a wall.
    if (t == FLT_MAX || t >= 1.0f) {
        hit.position = to;
        hit.distance = glm::length(to - start);
        hit.hit = false;
        float h = 0;
        if (dtStatusSucceed(query->getPolyHeight(last, end, &h))) hit.position.y = h;
        return false;
    }
    // t is the fraction travelled: 0.25 on an 8 m ray stops 2 m from the start. Detour casts in
    // the xz plane, so the interpolated y may be off the floor and is replaced by the polygon's
    // height.
    Vector3 p = start + (to - start) * t;
    float h = 0;
    if (dtStatusSucceed(query->getPolyHeight(last, &p.x, &h))) p.y = h;
    hit.position = p;
    hit.normal = NavVec(normal);
    hit.distance = glm::length(p - start);
    hit.hit = true;
    return true;
}

// Edges towards polygons the mask excludes count as walls too. The distance is measured from the
// snapped point, and the mask is that of the polygon under it, not of the edge.
bool NavMeshInstance::ClosestEdge(const Vector3& p, int areaMask, NavMeshHit& hit) const {
    Vector3 start;
    const dtPolyRef startRef = NearestPoly(p, kEndpointExtents, areaMask, &start);
    if (!startRef) return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    float d = 0, pos[3], normal[3];
    if (dtStatusFailed(query->findDistanceToWall(startRef, &start.x, 100.0f, &filter, &d, pos, normal))) return false;
    unsigned char area = 0;
    nav->getPolyArea(startRef, &area);
    hit.position = NavVec(pos);
    hit.normal = NavVec(normal);
    hit.distance = d;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

void NavMeshInstance::Triangulate(NavMeshTriangulation& out) const {
    // Only the const overload of getTile is public in Detour, hence the const pointer.
    const dtNavMesh* mesh = nav;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // Tile slots not in use have no header.
        if (!tile || !tile->header) continue;
        for (int j = 0; j < tile->header->polyCount; ++j) {
            const dtPoly& poly = tile->polys[j];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[j];
            for (int k = 0; k < pd.triCount; ++k) {
                // A detail triangle takes four bytes: three vertex indices and one of edge flags.
                const unsigned char* t = &tile->detailTris[(pd.triBase + unsigned(k)) * 4];
                for (int c = 0; c < 3; ++c) {
                    // Indices below vertCount name the polygon's own corners, the rest its extra
                    // detail vertices. With 5 corners, index 7 is detail vertex vertBase + 2.
                    const float* v = t[c] < poly.vertCount
                                         ? &tile->verts[poly.verts[t[c]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + t[c] - poly.vertCount) * 3];
                    // Vertices are not shared between triangles, so each triangle adds three
                    // vertices, three indices and one area.
                    out.indices.push_back(uint32_t(out.vertices.size()));
                    out.vertices.push_back(NavVec(v));
                }
                out.areas.push_back(poly.getArea());
            }
        }
    }
}

}  // namespace engine

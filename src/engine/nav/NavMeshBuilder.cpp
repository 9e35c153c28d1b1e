/*
 * Turns triangle meshes into NavMeshData: compressed Detour tile-cache layers plus the grid values
 * that describe them. BuildNavMeshData checks the settings, gathers world triangles into one soup,
 * checks the volumes and plans a voxel grid, and the first refusal ends the bake. It then sorts
 * triangles into tiles; a tile that has some is voxelized, eroded, painted with volumes and packed
 * into the shared layer list. Helpers hand their reason back as text, which is logged once, and
 * the caller gets null instead of partial data.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "DetourAlloc.h"
#include "DetourTileCache.h"
#include "DetourTileCacheBuilder.h"
#include "Recast.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInstance.h"

namespace engine {

namespace {

// Tile layers are mostly long runs (flat floors, one area): a byte run-length
// code (a header byte 0..127 copies that many + 1 literal bytes, 129..255
// repeats the next byte 257 - header times) shrinks them several times over.
struct RunLengthCompressor final : dtTileCacheCompressor {
    // The worst case is all literals, one header per 128 bytes: 300 bytes without runs need
    // headers for blocks of 128, 128 and 44, so 303, which is 300 + 300 / 128 + 1. A run of three
    // packs into two bytes, which pays for the extra literal header it may cause.
    int maxCompressedSize(const int bufferSize) override { return bufferSize + bufferSize / 128 + 1; }
    // Works greedily in one pass: a run of three or more becomes a header and a value, anything
    // else is gathered into a literal block. The bytes 7 7 7 7 5 6 become 253 7 (257 - 4) and then
    // 1 5 6 (two literals).
    dtStatus compress(const unsigned char* in, const int n, unsigned char* out, const int maxOut,
                      int* outSize) override {
        int i = 0, o = 0;
        auto runAt = [&](int at) {
            // Capped at 128 so that the header 257 - r stays at 129 or above; a longer run is
            // split over several pairs.
            int r = 1;
            while (at + r < n && r < 128 && in[at + r] == in[at]) ++r;
            return r;
        };
        while (i < n) {
            const int run = runAt(i);
            // A run of two would save nothing as a pair and could force another literal header, so
            // it stays literal.
            if (run >= 3) {
                if (o + 2 > maxOut) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
                out[o++] = static_cast<unsigned char>(257 - run);
                out[o++] = in[i];
                i += run;
                continue;
            }
            // The block ends before the next run of three. The run at i is already known to be
            // short, so at least one byte is taken and the outer loop advances.
            int len = 0;
            while (i + len < n && len < 128 && (len == 0 || runAt(i + len) < 3)) ++len;
            if (o + 1 + len > maxOut) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
            out[o++] = static_cast<unsigned char>(len - 1);
            std::memcpy(out + o, in + i, size_t(len));
            o += len;
            i += len;
        }
        *outSize = o;
        return DT_SUCCESS;
    }
    // Both buffers are checked before each copy, since layers read from a file come through here
    // too (see LayerProblem).
    dtStatus decompress(const unsigned char* in, const int n, unsigned char* out, const int maxOut,
                        int* outSize) override {
        int i = 0, o = 0;
        while (i < n) {
            const int h = in[i++];
            if (h < 128) {
                const int len = h + 1;
                if (i + len > n || o + len > maxOut) return DT_FAILURE | DT_INVALID_PARAM;
                std::memcpy(out + o, in + i, size_t(len));
                i += len;
                o += len;
            } else if (h > 128) {
                const int len = 257 - h;
                if (i >= n || o + len > maxOut) return DT_FAILURE | DT_INVALID_PARAM;
                std::memset(out + o, in[i++], size_t(len));
                o += len;
            } else {
                // compress cannot produce the header 128, so it counts as damage.
                return DT_FAILURE | DT_INVALID_PARAM;
            }
        }
        *outSize = o;
        return DT_SUCCESS;
    }
};

constexpr int kMaxTiles = 1 << 16;

// Recast area value of an area index: 0 stays "null" for Recast, so every area is shifted by one.
unsigned char RecastArea(int area) {
    // The shift means stored values can reach NavMesh::MaxAreas itself, for the last area index;
    // LayerProblem allows for that.
    return area == NavMesh::NotWalkableArea ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
}

bool FiniteVec(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The world triangles of every source, with their Recast areas (walkable floors keep
/// their area, steeper faces get none).
struct TriangleSoup {
    // Three floats per vertex; tris has three indices and areas one value per triangle. The
    // indices count from the start of the whole soup, not of one source.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

/// Says why a step refuses the bake.
bool Refuse(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// Appends source after source, moving positions to world space and choosing an area per triangle.
// It stops at the first bad source, which leaves the soup half filled and not to be used.
bool GatherTriangles(const NavMeshBuildSettings& settings, const std::vector<NavMeshBuildSource>& sources,
                     TriangleSoup& soup, std::string& why) {
    // n.y / len below is the cosine of the face's tilt, so no angle has to be computed: for 45
    // degrees the limit is about 0.707, and a face tilted 60 degrees gives 0.5 and is no floor. A
    // face whose normal points down gives a negative value and fails as well.
    const float walkableCos = std::cos(settings.agentSlope * Mathf::Deg2Rad);
    std::vector<float>& verts = soup.verts;
    for (size_t si = 0; si < sources.size(); ++si) {
        const NavMeshBuildSource& src = sources[si];
        if (!src.mesh || !src.mesh->IsValid()) return Refuse(why, Format("source {0} has no valid mesh", si));
        const MeshData& m = *src.mesh;
        if (!src.triangleAreas.empty() && src.triangleAreas.size() != m.TriangleCount())
            return Refuse(why, Format("source {0} has {1} triangle areas for {2} triangles", si,
                                      src.triangleAreas.size(), m.TriangleCount()));
        // Must be read before this mesh's vertices go in: after a first mesh of 4 vertices, index
        // 0 of the second becomes 4.
        const int base = int(verts.size() / 3);
        for (const Vector3& p : m.positions) {
            const Vector4 w = src.transform * Vector4(p, 1.0f);
            // Tested after the transform, so a bad matrix is caught as well as a bad vertex.
            if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z))
                return Refuse(why, Format("source {0} has a position that is not a number", si));
            verts.insert(verts.end(), {w.x, w.y, w.z});
        }
        for (size_t t = 0; t < m.TriangleCount(); ++t) {
            const int a = src.triangleAreas.empty() ? src.area : src.triangleAreas[t];
            if (a < 0 || a >= NavMesh::MaxAreas) return Refuse(why, Format("source {0} uses area {1}", si, a));
            const int i0 = base + int(m.indices[t * 3]), i1 = base + int(m.indices[t * 3 + 1]),
                      i2 = base + int(m.indices[t * 3 + 2]);
            const Vector3 v0(verts[i0 * 3], verts[i0 * 3 + 1], verts[i0 * 3 + 2]);
            const Vector3 v1(verts[i1 * 3], verts[i1 * 3 + 1], verts[i1 * 3 + 2]);
            const Vector3 v2(verts[i2 * 3], verts[i2 * 3 + 1], verts[i2 * 3 + 2]);
            const Vector3 n = glm::cross(v1 - v0, v2 - v0);
            const float len = glm::length(n);
            // The length test keeps zero-area triangles from dividing by zero. Triangles that are
            // not floor still go into the soup, with the null area, because they block the space
            // they fill.
            const bool floor = len > 1e-12f && n.y / len > walkableCos;
            soup.tris.insert(soup.tris.end(), {i0, i1, i2});
            soup.areas.push_back(floor ? RecastArea(a) : RC_NULL_AREA);
        }
    }
    // PlanGrid starts its bounds from the first vertex, so an empty soup must not get past here.
    if (soup.tris.empty()) return Refuse(why, "no triangles to bake");
    return true;
}

bool CheckVolumes(const std::vector<NavMeshBuildMarkup>& markups, std::string& why) {
    for (size_t mi = 0; mi < markups.size(); ++mi) {
        const NavMeshBuildMarkup& mk = markups[mi];
        // FiniteVec is needed besides the sign tests, because a NaN size compares false with <= 0.
        if (!FiniteVec(mk.center) || !FiniteVec(mk.size) || mk.size.x <= 0 || mk.size.y <= 0 || mk.size.z <= 0)
            return Refuse(why, Format("volume {0} has a bad centre or size", mi));
        if (mk.area < 0 || mk.area >= NavMesh::MaxAreas)
            return Refuse(why, Format("volume {0} uses area {1}", mi, mk.area));
    }
    return true;
}

/// The voxel grid over the triangles' bounds, cut into tiles with borders.
struct TileGrid {
    float bmin[3], bmax[3];
    // cs is a voxel's side in x and z and ch its height, both in metres; tileWorld is a tile's
    // width without its border.
    float cs, ch, tileWorld, borderWorld;
    int ts, tilesX, tilesZ;
    // Counted in voxels; side is the tile's full width with the border on both sides.
    int walkableHeight, walkableClimb, walkableRadius, border, side;
};

// Sizes are rounded against the agent: height and radius up, climb down. With 0.2 m voxels (ch
// 0.1), height 1.95 becomes 20 cells, climb 0.45 becomes 4 and radius 0.5 becomes 3; the border is
// then 6 voxels and a 64-voxel tile is 76 wide.
bool PlanGrid(const NavMeshBuildSettings& settings, const TriangleSoup& soup, TileGrid& g, std::string& why) {
    const std::vector<float>& verts = soup.verts;
    std::copy(verts.begin(), verts.begin() + 3, g.bmin);
    std::copy(verts.begin(), verts.begin() + 3, g.bmax);
    for (size_t i = 0; i < verts.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            g.bmin[k] = std::min(g.bmin[k], verts[i + k]);
            g.bmax[k] = std::max(g.bmax[k], verts[i + k]);
        }
    g.cs = settings.EffectiveVoxelSize();
    g.ch = g.cs * 0.5f;
    // Adds one cell below the lowest point, and the agent's height plus a cell above the highest,
    // so the top surface has its headroom inside the box.
    g.bmin[1] -= g.ch;
    g.bmax[1] += settings.agentHeight + g.ch;
    g.ts = settings.tileSize;
    g.tileWorld = float(g.ts) * g.cs;
    // At least one tile, so geometry without extent on this axis still gets a grid. A 30 m level
    // with 12.8 m tiles takes 3.
    g.tilesX = std::max(1, int(std::ceil((g.bmax[0] - g.bmin[0]) / g.tileWorld)));
    g.tilesZ = std::max(1, int(std::ceil((g.bmax[2] - g.bmin[2]) / g.tileWorld)));
    // Multiplied in 64 bits so that the product cannot wrap before the comparison; 256 by 256
    // tiles just pass.
    if (int64_t(g.tilesX) * g.tilesZ > kMaxTiles) return Refuse(why, "level too large for this voxel and tile size");
    g.walkableHeight = int(std::ceil(settings.agentHeight / g.ch));
    g.walkableClimb = int(std::floor(settings.agentClimb / g.ch));
    g.walkableRadius = int(std::ceil(settings.agentRadius / g.cs));
    // The border lets the filters and the erosion see geometry past the tile's edge, so that
    // neighbouring tiles agree there. Validate holds it to 15 voxels, which keeps side at 224 + 30
    // = 254 or less.
    g.border = g.walkableRadius + 3;
    g.side = g.ts + g.border * 2;
    g.borderWorld = float(g.border) * g.cs;
    return true;
}

/// The triangles each tile (with its border) touches.
std::vector<std::vector<int>> BinTriangles(const TriangleSoup& soup, const TileGrid& g) {
    std::vector<std::vector<int>> bins(size_t(g.tilesX) * size_t(g.tilesZ));
    for (size_t t = 0; t < soup.areas.size(); ++t) {
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (int c = 0; c < 3; ++c) {
            const float* v = &soup.verts[size_t(soup.tris[t * 3 + c]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // Widened by the border on both sides: with 12.8 m tiles and a 1.2 m border, a triangle
        // from 13 to 14 m gets x0 = floor(11.8 / 12.8) = 0 and x1 = floor(15.2 / 12.8) = 1, so
        // tile 0 sees it in its border. The clamp catches triangles at the grid's outer edge,
        // which would otherwise give -1.
        const int x0 = std::clamp(int(std::floor((lo[0] - g.bmin[0] - g.borderWorld) / g.tileWorld)), 0, g.tilesX - 1);
        const int x1 = std::clamp(int(std::floor((hi[0] - g.bmin[0] + g.borderWorld) / g.tileWorld)), 0, g.tilesX - 1);
        const int z0 = std::clamp(int(std::floor((lo[1] - g.bmin[2] - g.borderWorld) / g.tileWorld)), 0, g.tilesZ - 1);
        const int z1 = std::clamp(int(std::floor((hi[1] - g.bmin[2] + g.borderWorld) / g.tileWorld)), 0, g.tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) bins[size_t(z) * size_t(g.tilesX) + size_t(x)].push_back(int(t));
    }
    return bins;
}

/// One tile's walkable voxels: rasterized, filtered and eroded by the agent's radius.
/// Null with `step` naming what failed.
rcCompactHeightfield* VoxelizeTile(rcContext& ctx, const TileGrid& g, const TriangleSoup& soup,
                                   const std::vector<int>& bin, const float tbmin[3], const float tbmax[3],
                                   const char*& step) {
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    // Only the triangle list is cut down to the tile; its indices still refer to the soup's full
    // vertex array, which is passed whole below.
    for (int t : bin) {
        const int* tri = &soup.tris[size_t(t) * 3];
        tileTris.insert(tileTris.end(), {tri[0], tri[1], tri[2]});
        tileAreas.push_back(soup.areas[size_t(t)]);
    }
    rcHeightfield* hf = rcAllocHeightfield();
    if (!hf || !rcCreateHeightfield(&ctx, *hf, g.side, g.side, tbmin, tbmax, g.cs, g.ch)) {
        rcFreeHeightField(hf);
        step = "voxel grid";
        return nullptr;
    }
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), int(soup.verts.size() / 3), tileTris.data(), tileAreas.data(),
                              int(tileAreas.size()), *hf, g.walkableClimb)) {
        rcFreeHeightField(hf);
        step = "rasterizing";
        return nullptr;
    }
    // The order matters: this filter can make a blocked span walkable when it is a small step
    // above a walkable one, while the next two only take walkability away and so must see its
    // result.
    rcFilterLowHangingWalkableObstacles(&ctx, g.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, g.walkableHeight, g.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, g.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    const bool compacted = chf && rcBuildCompactHeightfield(&ctx, g.walkableHeight, g.walkableClimb, *hf, *chf);
    // Freed before the result is tested, so both outcomes release it.
    rcFreeHeightField(hf);
    if (!compacted || !rcErodeWalkableArea(&ctx, g.walkableRadius, *chf)) {
        rcFreeCompactHeightfield(chf);
        step = "compacting";
        return nullptr;
    }
    return chf;
}

/// Paints the volumes that reach into the tile (a not-walkable one grown by the agent's radius).
void MarkVolumes(rcContext& ctx, const NavMeshBuildSettings& settings, const std::vector<NavMeshBuildMarkup>& markups,
                 const float tbmin[3], const float tbmax[3], rcCompactHeightfield& chf) {
    for (const NavMeshBuildMarkup& mk : markups) {
        Vector3 half = mk.size * 0.5f;
        // Erosion has already run, so a hole must bring its own margin: a 2 m wide box with a 0.5
        // m radius cuts 3 m. Other areas are painted at their true size.
        if (mk.area == NavMesh::NotWalkableArea) half += Vector3(settings.agentRadius, 0, settings.agentRadius);
        const float mmin[3] = {mk.center.x - half.x, mk.center.y - half.y, mk.center.z - half.z};
        const float mmax[3] = {mk.center.x + half.x, mk.center.y + half.y, mk.center.z + half.z};
        // Only x and z are compared, since a tile spans the grid's full height; rcMarkBoxArea
        // handles y.
        if (mmax[0] < tbmin[0] || mmin[0] > tbmax[0] || mmax[2] < tbmin[2] || mmin[2] > tbmax[2]) continue;
        // Volumes apply in list order, a later one over an earlier one. Cells that are already
        // null stay null, so a later volume cannot reopen a hole.
        rcMarkBoxArea(&ctx, mmin, mmax, RecastArea(mk.area), chf);
    }
}

/// Splits the tile into height layers and packs each as a compressed tile-cache layer.
bool PackLayers(rcContext& ctx, const TileGrid& g, rcCompactHeightfield& chf, int tx, int tz,
                std::vector<std::vector<uint8_t>>& layers, const char*& step) {
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    if (!lset || !rcBuildHeightfieldLayers(&ctx, chf, g.border, g.walkableHeight, *lset)) {
        rcFreeHeightfieldLayerSet(lset);
        step = "layering";
        return false;
    }
    // Layer numbers stay within 0..254, the range LayerProblem accepts when the data is loaded.
    for (int li = 0; li < std::min(lset->nlayers, 255); ++li) {
        const rcHeightfieldLayer& layer = lset->layers[li];
        dtTileCacheLayerHeader header;
        // Clears the padding as well, so no stray bytes end up in the stored layer or its
        // checksum.
        std::memset(&header, 0, sizeof header);
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour calls the second tile axis y; here it is the world's z.
        header.ty = tz;
        header.tlayer = li;
        std::copy(layer.bmin, layer.bmin + 3, header.bmin);
        std::copy(layer.bmax, layer.bmax + 3, header.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* blob = nullptr;
        int blobSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&NavLayerCompressor(), &header, layer.heights, layer.areas,
                                                 layer.cons, &blob, &blobSize))) {
            rcFreeHeightfieldLayerSet(lset);
            step = "packing";
            return false;
        }
        // Copied into a vector because the blob comes from Detour's allocator and has to go back
        // through dtFree.
        layers.emplace_back(blob, blob + blobSize);
        dtFree(blob);
    }
    rcFreeHeightfieldLayerSet(lset);
    return true;
}

/// One tile: voxelize, filter, erode, mark volumes, split into layers.
bool BakeTile(rcContext& ctx, const NavMeshBuildSettings& settings, const TileGrid& g, const TriangleSoup& soup,
              const std::vector<int>& bin, const std::vector<NavMeshBuildMarkup>& markups, int tx, int tz,
              std::vector<std::vector<uint8_t>>& layers, std::string& why) {
    // The tile's box with its border: with 12.8 m tiles and a 1.2 m border, tile 1 runs from 11.6
    // to 26.8 m past the grid's origin. That is 15.2 m, or 76 voxels of 0.2 m, and must match
    // g.side, with which the heightfield is created.
    const float tbmin[3] = {g.bmin[0] + float(tx) * g.tileWorld - g.borderWorld, g.bmin[1],
                            g.bmin[2] + float(tz) * g.tileWorld - g.borderWorld};
    const float tbmax[3] = {g.bmin[0] + float(tx + 1) * g.tileWorld + g.borderWorld, g.bmax[1],
                            g.bmin[2] + float(tz + 1) * g.tileWorld + g.borderWorld};
    const char* step = "";
    // The result is owned here and freed below whether or not packing succeeds. step is set by
    // whichever stage fails.
    rcCompactHeightfield* chf = VoxelizeTile(ctx, g, soup, bin, tbmin, tbmax, step);
    bool packed = false;
    if (chf) {
        MarkVolumes(ctx, settings, markups, tbmin, tbmax, *chf);
        packed = PackLayers(ctx, g, *chf, tx, tz, layers, step);
        rcFreeCompactHeightfield(chf);
    }
    if (!packed) why = Format("{0} failed in tile {1},{2}", step, tx, tz);
    return packed;
}

}  // namespace

// Holds no state, so one instance can serve both packing and LayerProblem. A change to its coding
// makes stored layers unreadable and needs a new NavMeshData::FileVersion.
dtTileCacheCompressor& NavLayerCompressor() {
    static RunLengthCompressor compressor;
    return compressor;
}

// Detour's polygon flags are 16 bits wide, so higher area bits are dropped; a mask of -1 becomes
// 0xffff.
uint16_t NavAreaFlags(int areaMask) { return static_cast<uint16_t>(uint32_t(areaMask) & 0xffffu); }

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              const MeshData& mesh, int area) {
    NavMeshBuildSource source;
    source.mesh = &mesh;
    source.area = area;
    // The explicit vector picks the overload for several sources. The source only points at mesh,
    // which is enough because the bake ends before this returns.
    return BuildNavMeshData(settings, std::vector<NavMeshBuildSource>{source});
}

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              const std::vector<NavMeshBuildSource>& sources,
                                                              const std::vector<NavMeshBuildMarkup>& markups) {
    std::string why;
    TriangleSoup soup;
    TileGrid g;
    // The order is needed: the later steps divide by sizes that Validate has checked, and PlanGrid
    // needs the gathered vertices. The first failure leaves its reason in why.
    if (!settings.Validate(&why) || !GatherTriangles(settings, sources, soup, why) || !CheckVolumes(markups, why) ||
        !PlanGrid(settings, soup, g, why))
        return Log::Fail(std::shared_ptr<NavMeshData>(), "Navigation: bake refused: {0}", why);

    auto data = std::make_shared<NavMeshData>();
    data->_settings = settings;
    data->_tilesX = g.tilesX;
    data->_tilesZ = g.tilesZ;
    data->_boundsMin = Vector3(g.bmin[0], g.bmin[1], g.bmin[2]);
    data->_boundsMax = Vector3(g.bmax[0], g.bmax[1], g.bmax[2]);
    NavMeshData::Grid& grid = data->_grid;
    std::copy(g.bmin, g.bmin + 3, grid.origin);
    grid.cellSize = g.cs;
    grid.cellHeight = g.ch;
    grid.tileSize = g.ts;
    // Stored as the rounded voxel counts turned back into metres, not as the settings: a height of
    // 1.95 with ch 0.1 is kept as 2.0.
    grid.walkableHeight = float(g.walkableHeight) * g.ch;
    grid.walkableRadius = float(g.walkableRadius) * g.cs;
    grid.walkableClimb = float(g.walkableClimb) * g.ch;
    grid.maxSimplificationError = 1.3f;

    const std::vector<std::vector<int>> bins = BinTriangles(soup, g);
    rcContext ctx(false);
    for (int tz = 0; tz < g.tilesZ; ++tz)
        for (int tx = 0; tx < g.tilesX; ++tx) {
            const std::vector<int>& bin = bins[size_t(tz) * size_t(g.tilesX) + size_t(tx)];
            // Tiles that no triangle comes near are skipped and add no layers. A failure drops the
            // layers gathered so far together with data.
            if (!bin.empty() && !BakeTile(ctx, settings, g, soup, bin, markups, tx, tz, data->_layers, why))
                return Log::Fail(std::shared_ptr<NavMeshData>(), "Navigation: bake refused: {0}", why);
        }
    return data;
}

}  // namespace engine

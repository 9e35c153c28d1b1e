/*
 * Bakes triangle meshes into compressed tile layers that a Detour tile cache can read. Input is
 * checked and moved to world space first, then the level is divided into square tiles and each
 * triangle is listed under the tiles it may touch. Each tile with triangles is voxelized,
 * filtered, shrunk by the agent's radius, marked with the volumes and split into layers, which are
 * packed with the run-length code defined here. A refusal logs its reason and returns a null
 * pointer, so callers never get a half-built result. Reading the layers back needs the same
 * compressor.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // Worst case is data without runs: one header for every 128 bytes, plus one for the rest. A
    // shorter literal block is followed by a run that saves at least the byte its header cost, or
    // by the end of the data.
    int maxCompressedSize(const int bufferSize) override { return bufferSize + bufferSize / 128 + 1; }
    dtStatus compress(const unsigned char* in, const int n, unsigned char* out, const int maxOut,
                      int* outSize) override {
        int i = 0, o = 0;
        // Length of the run of equal bytes starting at `at`, at least 1. The cap of 128 keeps the
        // header at 257 - 128 = 129 or more, clear of the literal headers.
        auto runAt = [&](int at) {
            int r = 1;
            while (at + r < n && r < 128 && in[at + r] == in[at]) ++r;
            return r;
        };
        while (i < n) {
            const int run = runAt(i);
            // A run of two would take two bytes either way, so only three or more are coded as a
            // repeat. The bytes 5 5 5 5 9 become 253 5 (257 - 4 = 253), then 0 9.
            if (run >= 3) {
                if (o + 2 > maxOut) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
                out[o++] = static_cast<unsigned char>(257 - run);
                out[o++] = in[i];
                i += run;
                continue;
            }
            // Collects literals up to the next run worth coding. The byte at `i` is already known
            // not to start one, so the block holds at least one byte and `len - 1` cannot go below
            // 0.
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
    dtStatus decompress(const unsigned char* in, const int n, unsigned char* out, const int maxOut,
                        int* outSize) override {
        int i = 0, o = 0;
        while (i < n) {
            const int h = in[i++];
            if (h < 128) {
                const int len = h + 1;
                // Both the input left and the room in `out` are checked before copying, so a
                // cut-off or damaged layer fails here instead of running past a buffer.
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
                // The compressor never writes header 128, so meeting it means the data is damaged.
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
    // Walkable 0 becomes 1 and Loot 3 becomes 4. Not Walkable becomes the null area, so it is left
    // out of the mesh instead of being an area with a flag. Code that reads baked areas has to
    // subtract the one again.
    return area == NavMesh::NotWalkableArea ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
}

bool FiniteVec(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

dtTileCacheCompressor& NavLayerCompressor() {
    // One shared object is enough because the compressor has no fields.
    static RunLengthCompressor compressor;
    return compressor;
}

// One bit for each of the 16 areas: Loot (3) alone is mask 8, and AllAreas (-1) becomes 0xffff.
uint16_t NavAreaFlags(int areaMask) { return static_cast<uint16_t>(uint32_t(areaMask) & 0xffffu); }

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              const MeshData& mesh, int area) {
    NavMeshBuildSource source;
    // Only borrowed for this call; the bake copies the positions and the result keeps no pointer
    // to the mesh.
    source.mesh = &mesh;
    source.area = area;
    return BuildNavMeshData(settings, std::vector<NavMeshBuildSource>{source});
}

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              const std::vector<NavMeshBuildSource>& sources,
                                                              const std::vector<NavMeshBuildMarkup>& markups) {
    auto refuse = [](const std::string& why) {
        Log::Errorf("Navigation: bake refused: {0}", why);
        return std::shared_ptr<NavMeshData>();
    };
    std::string why;
    if (!settings.Validate(&why)) return refuse(why);

    // ---- Gather the world triangles with their Recast areas ----
    const float walkableCos = std::cos(settings.agentSlope * Mathf::Deg2Rad);
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (size_t si = 0; si < sources.size(); ++si) {
        const NavMeshBuildSource& src = sources[si];
        if (!src.mesh || !src.mesh->IsValid()) return refuse(Format("source {0} has no valid mesh", si));
        const MeshData& m = *src.mesh;
        if (!src.triangleAreas.empty() && src.triangleAreas.size() != m.TriangleCount())
            return refuse(Format("source {0} has {1} triangle areas for {2} triangles", si,
                                 src.triangleAreas.size(), m.TriangleCount()));
        // Mesh indices start at 0 in each source, so they are shifted past the vertices already
        // gathered. After a source with 4 vertices, index 2 of the next one becomes 6.
        const int base = int(verts.size() / 3);
        for (const Vector3& p : m.positions) {
            const Vector4 w = src.transform * Vector4(p, 1.0f);
            if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z))
                return refuse(Format("source {0} has a position that is not a number", si));
            verts.insert(verts.end(), {w.x, w.y, w.z});
        }
        for (size_t t = 0; t < m.TriangleCount(); ++t) {
            const int a = src.triangleAreas.empty() ? src.area : src.triangleAreas[t];
            // Checked for every triangle, including those too steep to walk on, so a bad area
            // index always refuses the bake.
            if (a < 0 || a >= NavMesh::MaxAreas) return refuse(Format("source {0} uses area {1}", si, a));
            const int i0 = base + int(m.indices[t * 3]), i1 = base + int(m.indices[t * 3 + 1]),
                      i2 = base + int(m.indices[t * 3 + 2]);
            const Vector3 v0(verts[i0 * 3], verts[i0 * 3 + 1], verts[i0 * 3 + 2]);
            const Vector3 v1(verts[i1 * 3], verts[i1 * 3 + 1], verts[i1 * 3 + 2]);
            const Vector3 v2(verts[i2 * 3], verts[i2 * 3 + 1], verts[i2 * 3 + 2]);
            const Vector3 n = glm::cross(v1 - v0, v2 - v0);
            const float len = glm::length(n);
            // The upward part of the unit normal is compared with the cosine of the steepest
            // slope: at 45 degrees it must exceed about 0.707. Triangles facing down have a
            // negative value and fail. The length test comes first to avoid dividing by zero for a
            // triangle without area.
            const bool floor = len > 1e-12f && n.y / len > walkableCos;
            tris.insert(tris.end(), {i0, i1, i2});
            // Steep triangles are kept with the null area rather than dropped, because walls and
            // ceilings must still block the voxels they fill.
            areas.push_back(floor ? RecastArea(a) : RC_NULL_AREA);
        }
    }
    // Must come before the bounds below, which start from the first vertex.
    if (tris.empty()) return refuse("no triangles to bake");
    for (size_t mi = 0; mi < markups.size(); ++mi) {
        const NavMeshBuildMarkup& mk = markups[mi];
        if (!FiniteVec(mk.center) || !FiniteVec(mk.size) || mk.size.x <= 0 || mk.size.y <= 0 || mk.size.z <= 0)
            return refuse(Format("volume {0} has a bad centre or size", mi));
        if (mk.area < 0 || mk.area >= NavMesh::MaxAreas) return refuse(Format("volume {0} uses area {1}", mi, mk.area));
    }

    // ---- Grid ----
    float bmin[3] = {verts[0], verts[1], verts[2]}, bmax[3] = {verts[0], verts[1], verts[2]};
    for (size_t i = 0; i < verts.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], verts[i + k]);
            bmax[k] = std::max(bmax[k], verts[i + k]);
        }
    const float cs = settings.EffectiveVoxelSize();
    const float ch = cs * 0.5f;
    // Adds a cell below the lowest point and the agent's height above the highest. A flat floor
    // has no height of its own and would otherwise give an empty vertical range.
    bmin[1] -= ch;
    bmax[1] += settings.agentHeight + ch;
    const int ts = settings.tileSize;
    const float tileWorld = float(ts) * cs;
    // At least one tile, even for geometry with no extent along this axis.
    const int tilesX = std::max(1, int(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
    const int tilesZ = std::max(1, int(std::ceil((bmax[2] - bmin[2]) / tileWorld)));
    // Multiplied in 64 bits so that large counts cannot overflow before the test. 256 by 256 tiles
    // just fit; 257 by 256 do not.
    if (int64_t(tilesX) * tilesZ > kMaxTiles) return refuse("level too large for this voxel and tile size");

    // Rounding goes against the agent, so the mesh does not promise a passage that is too tight:
    // height and radius go up, climb goes down. A radius of 0.5 with 0.2 cells takes 3 cells; a
    // climb of 0.35 with 0.1 cells takes 3.
    const int walkableHeight = int(std::ceil(settings.agentHeight / ch));
    const int walkableClimb = int(std::floor(settings.agentClimb / ch));
    const int walkableRadius = int(std::ceil(settings.agentRadius / cs));
    // Extra cells around each tile let filtering and erosion see the neighbouring geometry, so the
    // tile's own edge is not taken for a wall. With a radius of 3 cells and 64-cell tiles the
    // border is 6 and the grid is 76 cells a side.
    const int border = walkableRadius + 3;
    const int side = ts + border * 2;
    const float borderWorld = float(border) * cs;

    auto data = std::make_shared<NavMeshData>();
    data->_settings = settings;
    data->_tilesX = tilesX;
    data->_tilesZ = tilesZ;
    data->_boundsMin = Vector3(bmin[0], bmin[1], bmin[2]);
    data->_boundsMax = Vector3(bmax[0], bmax[1], bmax[2]);
    NavMeshData::Grid& g = data->_grid;
    std::copy(bmin, bmin + 3, g.origin);
    g.cellSize = cs;
    g.cellHeight = ch;
    g.tileSize = ts;
    // Stored as the rounded cell counts turned back into metres, so they match what was baked: a
    // radius of 0.5 that took 3 cells of 0.2 is kept as 0.6.
    g.walkableHeight = float(walkableHeight) * ch;
    g.walkableRadius = float(walkableRadius) * cs;
    g.walkableClimb = float(walkableClimb) * ch;
    g.maxSimplificationError = 1.3f;

    // ---- Bin triangles by the tiles (with borders) they touch ----
    std::vector<std::vector<int>> bins(size_t(tilesX) * size_t(tilesZ));
    for (size_t t = 0; t < areas.size(); ++t) {
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (int c = 0; c < 3; ++c) {
            const float* v = &verts[size_t(tris[t * 3 + c]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // The triangle's extent is widened by the border, so it also lands in tiles that see it
        // only in their margin. With 10 m tiles and a 1 m border, x from 9.5 to 9.8 gives tiles 0
        // and 1. Clamping keeps triangles at the level's edge within the grid.
        const int x0 = std::clamp(int(std::floor((lo[0] - bmin[0] - borderWorld) / tileWorld)), 0, tilesX - 1);
        const int x1 = std::clamp(int(std::floor((hi[0] - bmin[0] + borderWorld) / tileWorld)), 0, tilesX - 1);
        const int z0 = std::clamp(int(std::floor((lo[1] - bmin[2] - borderWorld) / tileWorld)), 0, tilesZ - 1);
        const int z1 = std::clamp(int(std::floor((hi[1] - bmin[2] + borderWorld) / tileWorld)), 0, tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) bins[size_t(z) * size_t(tilesX) + size_t(x)].push_back(int(t));
    }

    // ---- Per tile: voxelize, filter, erode, mark volumes, split into layers ----
    rcContext ctx(false);
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            const std::vector<int>& bin = bins[size_t(tz) * size_t(tilesX) + size_t(tx)];
            // Tiles without geometry produce no layer, so the layer list can have gaps in its tile
            // coordinates.
            if (bin.empty()) continue;
            // The box must span exactly `side` cells: the tile plus a border at both ends.
            // Vertically it covers the whole level.
            float tbmin[3] = {bmin[0] + float(tx) * tileWorld - borderWorld, bmin[1],
                              bmin[2] + float(tz) * tileWorld - borderWorld};
            float tbmax[3] = {bmin[0] + float(tx + 1) * tileWorld + borderWorld, bmax[1],
                              bmin[2] + float(tz + 1) * tileWorld + borderWorld};
            tileTris.clear();
            tileAreas.clear();
            for (int t : bin) {
                tileTris.insert(tileTris.end(), {tris[size_t(t) * 3], tris[size_t(t) * 3 + 1], tris[size_t(t) * 3 + 2]});
                tileAreas.push_back(areas[size_t(t)]);
            }
            // Recast objects are freed by hand, so each failure below releases the ones still
            // alive before calling this. The free functions accept null, which covers a failed
            // allocation.
            auto fail = [&](const char* step) {
                return refuse(Format("{0} failed in tile {1},{2}", step, tx, tz));
            };
            rcHeightfield* hf = rcAllocHeightfield();
            if (!hf || !rcCreateHeightfield(&ctx, *hf, side, side, tbmin, tbmax, cs, ch)) {
                rcFreeHeightField(hf);
                return fail("voxel grid");
            }
            if (!rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), tileTris.data(), tileAreas.data(),
                                      int(tileAreas.size()), *hf, walkableClimb)) {
                rcFreeHeightField(hf);
                return fail("rasterizing");
            }
            // The filters work on the solid spans, so they run before compaction. The first makes
            // low obstacles such as kerbs walkable again, the next removes ledges with too deep a
            // drop, and the last removes floors without headroom.
            rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            const bool compacted = chf && rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf);
            // The compact field holds its own data, so the voxel grid can go now whether or not
            // compaction worked.
            rcFreeHeightField(hf);
            if (!compacted || !rcErodeWalkableArea(&ctx, walkableRadius, *chf)) {
                rcFreeCompactHeightfield(chf);
                return fail("compacting");
            }
            for (const NavMeshBuildMarkup& mk : markups) {
                Vector3 half = mk.size * 0.5f;
                // Volumes are marked after erosion, so a blocking one has to be widened by the
                // agent's radius here to keep the agent's body out. A 2 m wide box with radius 0.5
                // blocks 3 m. Other areas keep their exact size.
                if (mk.area == NavMesh::NotWalkableArea) half += Vector3(settings.agentRadius, 0, settings.agentRadius);
                const float mmin[3] = {mk.center.x - half.x, mk.center.y - half.y, mk.center.z - half.z};
                const float mmax[3] = {mk.center.x + half.x, mk.center.y + half.y, mk.center.z + half.z};
                if (mmax[0] < tbmin[0] || mmin[0] > tbmax[0] || mmax[2] < tbmin[2] || mmin[2] > tbmax[2]) continue;
                // Volumes apply in list order, so the later one wins where two overlap. Cells that
                // are already null stay null: a volume cannot make blocked ground walkable.
                rcMarkBoxArea(&ctx, mmin, mmax, RecastArea(mk.area), *chf);
            }
            rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
            const bool layered = lset && rcBuildHeightfieldLayers(&ctx, *chf, border, walkableHeight, *lset);
            rcFreeCompactHeightfield(chf);
            if (!layered) {
                rcFreeHeightfieldLayerSet(lset);
                return fail("layering");
            }
            for (int li = 0; li < std::min(lset->nlayers, 255); ++li) {
                const rcHeightfieldLayer& layer = lset->layers[li];
                dtTileCacheLayerHeader header;
                // The header is copied into the layer as raw bytes, so its padding is cleared too.
                std::memset(&header, 0, sizeof header);
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                // The tile cache calls its second grid axis y; here it runs along world z.
                header.ty = tz;
                header.tlayer = li;
                std::copy(layer.bmin, layer.bmin + 3, header.bmin);
                std::copy(layer.bmax, layer.bmax + 3, header.bmax);
                // The header keeps these cell counts in single bytes, so a tile may be at most 255
                // cells wide.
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
                if (dtStatusFailed(dtBuildTileCacheLayer(&NavLayerCompressor(), &header, layer.heights,
                                                         layer.areas, layer.cons, &blob, &blobSize))) {
                    rcFreeHeightfieldLayerSet(lset);
                    return fail("packing");
                }
                // Detour allocated the blob, so it is copied into the result and handed back to
                // dtFree, not to delete.
                data->_layers.emplace_back(blob, blob + blobSize);
                dtFree(blob);
            }
            rcFreeHeightfieldLayerSet(lset);
        }
    }
    // Layers are in order of tile row, tile column and then layer; each header carries its own
    // coordinates.
    return data;
}

}  // namespace engine

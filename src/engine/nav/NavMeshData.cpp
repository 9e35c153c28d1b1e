/*
 * Stores baked navigation data as a checked binary file and holds the rules for build settings.
 * ToBytes writes the payload and puts a header with magic, version, size and checksum before it.
 * FromBytes tests that header first, then the settings, the grid and the tile layers, and gives
 * null with one logged reason at the first problem. Save and Load add the disk access around these
 * two. ToBytes and FromBytes must keep the same field order, and LayerProblem must agree with what
 * NavMeshBuilder packs.
 */
#include "engine/nav/NavMeshData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "DetourCommon.h"
#include "DetourTileCacheBuilder.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshInstance.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'F', 'F', 'N', 'V'};
// 24 bytes in all; the parts start at offsets 0, 4, 8 and 16, which ToBytes and FromBytes use as
// plain numbers.
constexpr size_t kHeaderSize = 4 + 4 + 8 + 8;  // magic, version, payload size, checksum
// ToBytes cuts longer names to this length, and FromBytes refuses a file that claims more.
constexpr uint32_t kMaxNameLength = 256;
constexpr int kMaxTilesPerSide = 4096;

// The sum is stored in the file header, so changing either number or the order of the two steps
// makes existing files fail with a checksum mismatch.
uint64_t Fnv1a(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Appends raw values in the machine's own byte order, with no padding between them.
class Writer {
public:
    std::vector<uint8_t> bytes;
    template <typename T>
    void Put(T v) {
        const size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &v, sizeof(T));
    }
    void PutBytes(const uint8_t* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
};

// Walks over borrowed bytes, which must outlive it. _at never exceeds _n, so the checks subtract
// instead of adding and cannot overflow however large the requested size is. A read that does not
// fit returns false and moves nothing.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : _p(p), _n(n) {}
    template <typename T>
    bool Get(T& v) {
        if (_n - _at < sizeof(T)) return false;
        std::memcpy(&v, _p + _at, sizeof(T));
        _at += sizeof(T);
        return true;
    }
    bool GetBytes(std::vector<uint8_t>& out, size_t n) {
        if (_n - _at < n) return false;
        out.assign(_p + _at, _p + _at + n);
        _at += n;
        return true;
    }
    bool AtEnd() const { return _at == _n; }
    size_t Left() const { return _n - _at; }

private:
    const uint8_t* _p;
    size_t _n;
    size_t _at = 0;
};

bool Finite(float v) { return std::isfinite(v); }

// The smallest stored layer: its size word and its header.
constexpr size_t kMinStoredLayer = 4 + sizeof(dtTileCacheLayerHeader);

// Checks one stored tile layer against the grid the way the tile cache will read it:
// the header's ranges, then the packed grids, which must unpack to exactly one
// height, one area and one connection byte per cell, each connection pointing
// at a cell inside the layer. Null when the layer is sound, else the reason.
const char* LayerProblem(const std::vector<uint8_t>& layer, int tilesX, int tilesZ, int tileSize) {
    // The packed grids start after the header rounded up to four bytes, as Detour lays them out.
    const size_t headerSize = size_t(dtAlign4(int(sizeof(dtTileCacheLayerHeader))));
    if (layer.size() < headerSize) return "tile layer too short";
    dtTileCacheLayerHeader h;
    // Copied out because the vector's bytes need not be viewed as a header in place.
    std::memcpy(&h, layer.data(), sizeof h);
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) return "tile layer of another format";
    if (h.tx < 0 || h.tx >= tilesX || h.ty < 0 || h.ty >= tilesZ || h.tlayer < 0 || h.tlayer > 254)
        return "tile layer outside the grid";
    for (int i = 0; i < 3; ++i)
        if (!Finite(h.bmin[i]) || !Finite(h.bmax[i]) || h.bmin[i] > h.bmax[i]) return "tile layer bounds";
    // Both sides must equal the tile size, so the cell count below comes from a checked value and
    // not from whatever the layer claims.
    if (h.width != tileSize || h.height != tileSize || h.minx > h.maxx || h.maxx >= h.width || h.miny > h.maxy ||
        h.maxy >= h.height || h.hmin > h.hmax)
        return "tile layer ranges";
    const size_t cells = size_t(h.width) * size_t(h.height);
    // Heights, areas and connections, one byte per cell each: 64 by 64 cells need 12288. The spare
    // byte gives a stream that is one too long room to unpack, and the size comparison then
    // refuses it.
    std::vector<uint8_t> grids(cells * 3 + 1);
    int unpacked = 0;
    if (dtStatusFailed(NavLayerCompressor().decompress(layer.data() + headerSize, int(layer.size() - headerSize),
                                                       grids.data(), int(grids.size()), &unpacked)) ||
        size_t(unpacked) != cells * 3)
        return "tile layer does not unpack to its size";
    // What the layer builder guarantees and the tile cache relies on: areas in range,
    // floor only inside the usable sub-region, and connections (bits 0-3: -x, +y, +x, -y)
    // only between floor cells, both ways; a portal (bits 4-7) never leads to floor of
    // this layer. Anything else is damage, and reading it runs off Detour's buffers.
    const uint8_t* areas = grids.data() + cells;
    const uint8_t* cons = grids.data() + cells * 2;
    // Indexed by connection bit. Opposite directions are two apart, so (dir + 2) % 4 is the way
    // back: a cell at x = 5 with bit 0 set needs bit 2 set in its neighbour at x = 4.
    static constexpr int kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, 1, 0, -1};
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            const size_t at = size_t(y) * h.width + size_t(x);
            const uint8_t c = cons[at];
            // MaxAreas itself is valid here, because the baker stores area indices shifted up by
            // one and keeps 0 for no floor.
            if (areas[at] > NavMesh::MaxAreas) return "tile layer area out of range";
            if (areas[at] == 0) {
                if (c != 0) return "tile layer connects an empty cell";
                continue;
            }
            if (x < h.minx || x > h.maxx || y < h.miny || y > h.maxy) return "tile layer floor outside its region";
            for (int dir = 0; dir < 4; ++dir) {
                const int nx = x + kDx[dir], ny = y + kDy[dir];
                const bool inside = nx >= 0 && ny >= 0 && nx < h.width && ny < h.height;
                // The 0 for a neighbour outside is a filler; the tests below check inside before
                // they use next.
                const size_t next = inside ? size_t(ny) * h.width + size_t(nx) : 0;
                if (c & (1 << dir)) {
                    if (!inside) return "tile layer connects outside itself";
                    if (areas[next] == 0 || !(cons[next] & (1 << ((dir + 2) % 4))))
                        return "tile layer connections do not match";
                }
                // 16 << dir is the portal bit of the same direction, so dir 0 tests bit 4.
                if ((c & (16 << dir)) && inside && areas[next] != 0) return "tile layer portal onto its own floor";
            }
        }
    return nullptr;
}

}  // namespace

// A voxel size of 0 means automatic: a third of the radius but at least 5 cm. Radius 0.6 gives
// 0.2, while radius 0.1 would give 0.033 and is raised to 0.05.
float NavMeshBuildSettings::EffectiveVoxelSize() const {
    if (voxelSize > 0.0f) return voxelSize;
    return std::max(agentRadius / 3.0f, 0.05f);
}

// Reports the first broken rule; why may be null when the text is not wanted. The Finite tests
// come first because NaN passes range comparisons like these.
bool NavMeshBuildSettings::Validate(std::string* why) const {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (!Finite(agentRadius) || agentRadius <= 0.0f || agentRadius > 50.0f) return fail("agent radius must be in (0, 50] m");
    if (!Finite(agentHeight) || agentHeight <= 0.0f || agentHeight > 100.0f) return fail("agent height must be in (0, 100] m");
    if (!Finite(agentClimb) || agentClimb < 0.0f || agentClimb > 100.0f) return fail("agent climb must be in [0, 100] m");
    if (!Finite(agentSlope) || agentSlope < 0.0f || agentSlope > 89.0f) return fail("agent slope must be in [0, 89] degrees");
    if (!Finite(voxelSize) || voxelSize < 0.0f || voxelSize > 10.0f) return fail("voxel size must be in [0, 10] m");
    if (tileSize < 16 || tileSize > 224) return fail("tile size must be 16..224 voxels");
    const float cs = EffectiveVoxelSize();
    // The same sum as the border in PlanGrid. Radius 0.5 with 0.04 m voxels gives 13 + 3 = 16 and
    // is refused; 0.05 m gives 10 + 3 = 13 and passes.
    if (std::ceil(agentRadius / cs) + 3 > 15) return fail("agent radius spans too many voxels; raise the voxel size");
    return true;
}

// Writes fields one by one rather than whole structs, so struct padding stays out of the file.
// Adding, removing or moving a field needs the same change in FromBytes and a new FileVersion.
std::vector<uint8_t> NavMeshData::ToBytes() const {
    Writer w;
    w.Put<int32_t>(_settings.agentTypeID);
    const uint32_t nameLength = uint32_t(std::min<size_t>(_settings.name.size(), kMaxNameLength));
    w.Put<uint32_t>(nameLength);
    w.PutBytes(reinterpret_cast<const uint8_t*>(_settings.name.data()), nameLength);
    w.Put<float>(_settings.agentRadius);
    w.Put<float>(_settings.agentHeight);
    w.Put<float>(_settings.agentClimb);
    w.Put<float>(_settings.agentSlope);
    w.Put<float>(_settings.voxelSize);
    w.Put<int32_t>(_settings.tileSize);
    for (float v : _grid.origin) w.Put<float>(v);
    w.Put<float>(_grid.cellSize);
    w.Put<float>(_grid.cellHeight);
    w.Put<int32_t>(_grid.tileSize);
    w.Put<float>(_grid.walkableHeight);
    w.Put<float>(_grid.walkableRadius);
    w.Put<float>(_grid.walkableClimb);
    w.Put<float>(_grid.maxSimplificationError);
    for (int i = 0; i < 3; ++i) w.Put<float>(_boundsMin[i]);
    for (int i = 0; i < 3; ++i) w.Put<float>(_boundsMax[i]);
    w.Put<int32_t>(_tilesX);
    w.Put<int32_t>(_tilesZ);
    w.Put<uint32_t>(uint32_t(_layers.size()));
    for (const auto& layer : _layers) {
        w.Put<uint32_t>(uint32_t(layer.size()));
        w.PutBytes(layer.data(), layer.size());
    }

    // The header comes last because it holds the finished payload's size and checksum. The
    // checksum covers the payload only.
    std::vector<uint8_t> out(kHeaderSize + w.bytes.size());
    std::memcpy(out.data(), kMagic, 4);
    const uint32_t version = FileVersion;
    const uint64_t size = w.bytes.size();
    const uint64_t sum = Fnv1a(w.bytes.data(), w.bytes.size());
    std::memcpy(out.data() + 4, &version, 4);
    std::memcpy(out.data() + 8, &size, 8);
    std::memcpy(out.data() + 16, &sum, 8);
    if (!w.bytes.empty()) std::memcpy(out.data() + kHeaderSize, w.bytes.data(), w.bytes.size());
    return out;
}

// The text in what names the source in the log line. Data is filled step by step, but a refusal
// returns an empty pointer, so callers do not see a half-read object.
std::shared_ptr<NavMeshData> NavMeshData::FromBytes(const std::vector<uint8_t>& bytes, const std::string& what) {
    auto refuse = [&](const char* reason) {
        Log::Errorf("Navigation: refused {0}: {1}", what, reason);
        return std::shared_ptr<NavMeshData>();
    };
    if (bytes.size() < kHeaderSize) return refuse("truncated header");
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) return refuse("not a navigation file");
    uint32_t version = 0;
    uint64_t size = 0, sum = 0;
    std::memcpy(&version, bytes.data() + 4, 4);
    std::memcpy(&size, bytes.data() + 8, 8);
    std::memcpy(&sum, bytes.data() + 16, 8);
    if (version != FileVersion) return refuse("outdated version");
    // Must come before the checksum, which reads size bytes from the body.
    if (size != bytes.size() - kHeaderSize) return refuse("truncated or oversized body");
    const uint8_t* body = bytes.data() + kHeaderSize;
    if (Fnv1a(body, size) != sum) return refuse("checksum mismatch");

    auto data = std::make_shared<NavMeshData>();
    Reader r(body, size);
    NavMeshBuildSettings& s = data->_settings;
    uint32_t nameLength = 0;
    std::vector<uint8_t> name;
    // The length is tested before the name is read, so a bad value cannot cause a large copy.
    bool ok = r.Get(s.agentTypeID) && r.Get(nameLength) && nameLength <= kMaxNameLength &&
              r.GetBytes(name, nameLength);
    if (!ok) return refuse("bad settings");
    s.name.assign(name.begin(), name.end());
    Grid& g = data->_grid;
    ok = r.Get(s.agentRadius) && r.Get(s.agentHeight) && r.Get(s.agentClimb) && r.Get(s.agentSlope) &&
         r.Get(s.voxelSize) && r.Get(s.tileSize) && r.Get(g.origin[0]) && r.Get(g.origin[1]) &&
         r.Get(g.origin[2]) && r.Get(g.cellSize) && r.Get(g.cellHeight) && r.Get(g.tileSize) &&
         r.Get(g.walkableHeight) && r.Get(g.walkableRadius) && r.Get(g.walkableClimb) &&
         r.Get(g.maxSimplificationError);
    for (int i = 0; ok && i < 3; ++i) ok = r.Get(data->_boundsMin[i]);
    for (int i = 0; ok && i < 3; ++i) ok = r.Get(data->_boundsMax[i]);
    uint32_t layerCount = 0;
    ok = ok && r.Get(data->_tilesX) && r.Get(data->_tilesZ) && r.Get(layerCount);
    // The settings must pass the same rules as for a bake, since a matching checksum says nothing
    // about their ranges.
    if (!ok || !s.Validate()) return refuse("bad settings");
    const float gridValues[] = {g.origin[0], g.origin[1], g.origin[2], g.cellSize, g.cellHeight,
                                g.walkableHeight, g.walkableRadius, g.walkableClimb, g.maxSimplificationError};
    for (float v : gridValues)
        if (!Finite(v)) return refuse("bad grid");
    // The limits per side are tested before the product: 4096 * 4096 * 255 is 4278190080, which
    // still fits in 32 bits.
    if (g.cellSize <= 0 || g.cellHeight <= 0 || g.tileSize != s.tileSize || data->_tilesX < 1 ||
        data->_tilesZ < 1 || data->_tilesX > kMaxTilesPerSide || data->_tilesZ > kMaxTilesPerSide ||
        g.tileSize < 16 || g.tileSize > 224 || layerCount > uint32_t(data->_tilesX) * uint32_t(data->_tilesZ) * 255u)
        return refuse("bad grid");
    // Every layer takes at least its size word and header: a count the bytes cannot hold is damage.
    if (layerCount > r.Left() / kMinStoredLayer) return refuse("more tile layers than bytes");
    // The count is now bounded by the bytes present, so a false one cannot reserve a huge array.
    data->_layers.reserve(layerCount);
    for (uint32_t i = 0; i < layerCount; ++i) {
        uint32_t n = 0;
        std::vector<uint8_t> layer;
        // n has to cover the header at least; LayerProblem then checks the contents before the
        // layer is kept.
        if (!r.Get(n) || n < sizeof(dtTileCacheLayerHeader) || !r.GetBytes(layer, n)) return refuse("bad tile");
        if (const char* problem = LayerProblem(layer, data->_tilesX, data->_tilesZ, g.tileSize)) return refuse(problem);
        data->_layers.push_back(std::move(layer));
    }
    if (!r.AtEnd()) return refuse("trailing bytes");
    return data;
}

// Writes a temporary file beside the target and renames it over the old one, so a failed write
// leaves the previous file in place.
bool NavMeshData::Save(const std::string& path) const {
    const std::vector<uint8_t> bytes = ToBytes();
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return Log::Fail(false, "Navigation: cannot write {0}: {1}", path, std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done; a call interrupted
        // by a signal is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    // Synced before the rename, so the final name does not come to stand for data that has not
    // reached the disk.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    // The rename is tried only when the write succeeded; after either failure the temporary file
    // is removed.
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Errorf("Navigation: cannot write {0}: {1}", path, std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. It is a best effort: if the
    // folder cannot be opened, Save still returns true. A bare file name has no parent, hence the
    // ".".
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::shared_ptr<NavMeshData> NavMeshData::Load(const std::string& path) {
    std::error_code ec;
    // Tested first because fopen can open a folder for reading on Linux, and the refusal would
    // then name the wrong reason.
    if (std::filesystem::is_directory(path, ec))
        return Log::Fail(nullptr, "Navigation: refused {0}: a folder, not a file", path);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Log::Fail(nullptr, "Navigation: refused {0}: cannot open it", path);
    std::vector<uint8_t> bytes;
    uint8_t chunk[1 << 16];
    size_t n;
    bool tooBig = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Checked before the chunk is appended, so the buffer does not grow past MaxFileSize
        // whatever the file's length.
        if (bytes.size() + n > MaxFileSize) {
            tooBig = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(f);
    if (tooBig) return Log::Fail(nullptr, "Navigation: refused {0}: file too large", path);
    return FromBytes(bytes, path);
}

}  // namespace engine

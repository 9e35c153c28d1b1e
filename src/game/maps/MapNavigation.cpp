/*
 * Turns a layout's geometry into one navigation mesh per agent type, packs those meshes into a
 * compressed file, and puts them into the scene when a map is built. AttachMapNavigation drives
 * the runtime path: read the file, decode it, bake from the layout if decoding fails, then hand
 * the meshes to a MapNavigation component. An agent's position in the layout's agent list is its
 * agent type id throughout, so baking, encoding and decoding must keep the same order. Coverage is
 * tested after loading, because the test queries the live scene.
 */
#include "game/maps/MapNavigation.h"

#include <cstring>
#include <filesystem>

#include "engine/resources/Resources.h"
#include "game/maps/MapGeometry.h"

namespace game {

namespace {
// Spelled as single characters so there is no terminating zero and sizeof gives exactly the 8
// bytes written to the file.
constexpr char Magic[8] = {'F', 'F', 'M', 'A', 'P', 'N', 'A', 'V'};
// Raise this when the byte format changes; files with another number then decode as Outdated and
// are baked again.
constexpr uint32_t Version = 1;
// Raw size a compressed navigation file may state: the biggest map's is under 1 MiB raw;
// the cap is checked before anything is inflated.
constexpr size_t MaxRawBytes = 64u << 20;

// Appends the value's raw bytes in the machine's own byte order, so T must be trivially copyable.
// memcpy is used because the write position may be unaligned.
template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
    const size_t at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
}
// Testing `at` first keeps the unsigned subtraction from wrapping. On failure neither `at` nor `v`
// changes.
template <typename T>
bool Get(const std::vector<uint8_t>& in, size_t& at, T& v) {
    if (at > in.size() || in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

const char* StatusWord(MapNavigationStatus s) {
    switch (s) {
        case MapNavigationStatus::Missing: return "missing";
        case MapNavigationStatus::Damaged: return "damaged";
        case MapNavigationStatus::Outdated: return "outdated";
        case MapNavigationStatus::Loaded: break;
    }
    return "loaded";
}
}  // namespace

int NavAreaIndex(NavArea area) {
    switch (area) {
        case NavArea::Loot: return engine::NavMesh::LootArea;
        case NavArea::Walkable: return engine::NavMesh::WalkableArea;
        case NavArea::NotWalkable:
        case NavArea::None: break;
    }
    return engine::NavMesh::NotWalkableArea;
}

// `index` is not checked and must be a valid position in the agent list. Voxel size by example:
// radius 0.4 gives min(0.2, max(0.2, 0.133)) = 0.2, radius 1.5 gives min(0.75, 0.5) = 0.5, and
// radius 0.3 gives 0.15, where the half-radius limit wins over the 0.2 floor.
engine::NavMeshBuildSettings AgentBuildSettings(const MapLayout& layout, int index) {
    const MapAgent& a = layout.agents[size_t(index)];
    engine::NavMeshBuildSettings s;
    s.agentTypeID = index;
    s.name = a.name;
    s.agentRadius = a.radius;
    s.agentHeight = a.height;
    s.agentClimb = a.maxClimb;
    s.agentSlope = a.maxSlope;
    // Coarser voxels for bigger walkers keep bakes quick; a third of the radius at most.
    s.voxelSize = std::min(a.radius / 2.0f, std::max(0.2f, a.radius / 3.0f));
    s.tileSize = 64;
    return s;
}

bool BakeMapNavigation(const MapLayout& layout, std::vector<std::shared_ptr<engine::NavMeshData>>& out) {
    out.clear();
    const NavSourceMesh source = BuildNavSource(layout);
    engine::NavMeshBuildSource src;
    // Holds a pointer, not a copy, so `source` has to outlive the bake loop below.
    src.mesh = &source.mesh;
    src.triangleAreas.reserve(source.areas.size());
    for (NavArea a : source.areas) src.triangleAreas.push_back(NavAreaIndex(a));
    std::vector<engine::NavMeshBuildMarkup> markups;
    for (const MapVolume& v : layout.walkableVolumes)
        markups.push_back({v.center, v.size, engine::NavMesh::WalkableArea});
    for (size_t i = 0; i < layout.agents.size(); ++i) {
        auto data = engine::NavMeshBuilder::BuildNavMeshData(AgentBuildSettings(layout, int(i)), {src}, markups);
        if (!data) {
            engine::Log::Error("Navigation bake failed: " + MapTypeName(layout.type) + " agent " + layout.agents[i].name);
            // Drops the agents already baked, so a caller gets either a full set or nothing.
            out.clear();
            return false;
        }
        out.push_back(std::move(data));
    }
    return true;
}

// `meshes` must be in agent order, since decoding expects block i to carry agent type id i. Before
// compression the header takes 8 + 4 + 8 + 4 = 24 bytes, so the first block's length sits at
// offset 24.
std::vector<uint8_t> EncodeMapNavigation(const MapLayout& layout,
                                         const std::vector<std::shared_ptr<engine::NavMeshData>>& meshes) {
    std::vector<uint8_t> out(sizeof Magic);
    std::memcpy(out.data(), Magic, sizeof Magic);
    Put(out, Version);
    Put(out, layout.NavDigest());
    Put(out, uint32_t(meshes.size()));
    for (const auto& m : meshes) {
        const std::vector<uint8_t> bytes = m->ToBytes();
        Put(out, uint32_t(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return engine::Resources::Compress(out);
}

// On failure `fileBytes` keeps its former contents.
bool BakeMapNavigation(const MapLayout& layout, std::vector<uint8_t>& fileBytes) {
    std::vector<std::shared_ptr<engine::NavMeshData>> meshes;
    if (!BakeMapNavigation(layout, meshes)) return false;
    fileBytes = EncodeMapNavigation(layout, meshes);
    return true;
}

// Checks run from cheap to costly: header, then version, digest and agent count, then each block.
// `why` is written only when inflating fails.
MapNavigationStatus DecodeMapNavigation(const MapLayout& layout, const std::vector<uint8_t>& file,
                                        std::vector<std::shared_ptr<engine::NavMeshData>>& out, std::string* why) {
    out.clear();
    if (file.empty()) return MapNavigationStatus::Missing;
    std::vector<uint8_t> inflated;
    std::string reason;
    // Files from before compression are still read as they are.
    if (engine::Resources::IsCompressed(file) && !engine::Resources::Inflate(file, inflated, MaxRawBytes, reason)) {
        if (why) *why = reason;
        return MapNavigationStatus::Damaged;
    }
    const std::vector<uint8_t>& bytes = engine::Resources::IsCompressed(file) ? inflated : file;
    size_t at = sizeof Magic;
    uint32_t version = 0, count = 0;
    uint64_t digest = 0;
    // The size test comes first so that memcmp cannot read past a short file.
    if (bytes.size() < sizeof Magic || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0 ||
        !Get(bytes, at, version) || !Get(bytes, at, digest) || !Get(bytes, at, count))
        return MapNavigationStatus::Damaged;
    // The header is readable here but belongs to another format or layout, hence Outdated.
    // Matching the count also ties each block below to an existing agent.
    if (version != Version || digest != layout.NavDigest() || count != layout.agents.size())
        return MapNavigationStatus::Outdated;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t n = 0;
        // Comparing the remaining bytes with `n` avoids computing `at + n` from an unchecked
        // length.
        if (!Get(bytes, at, n) || bytes.size() - at < n) {  // Get keeps at <= size
            out.clear();
            return MapNavigationStatus::Damaged;
        }
        std::vector<uint8_t> part(bytes.begin() + long(at), bytes.begin() + long(at + n));
        at += n;
        auto data = engine::NavMeshData::FromBytes(part, MapNavigationPath(layout.type));
        if (!data) {
            out.clear();
            return MapNavigationStatus::Damaged;
        }
        if (data->Settings().agentTypeID != int(i)) {
            out.clear();
            return MapNavigationStatus::Outdated;
        }
        out.push_back(std::move(data));
    }
    // Bytes left after the last block mean the lengths do not add up.
    if (at != bytes.size()) {
        out.clear();
        return MapNavigationStatus::Damaged;
    }
    return MapNavigationStatus::Loaded;
}

std::string MapNavigationPath(MapType map) {
    return engine::Resources::Root() + "/Maps/" + MapTypeName(map) + ".navmesh";
}

// Removes the instances of an earlier call first, so loading twice replaces the meshes instead of
// stacking them. Agent settings are registered before any mesh is added.
void MapNavigation::Load(const MapLayout& layout, std::vector<std::shared_ptr<engine::NavMeshData>> meshes) {
    OnDestroy();
    _meshes = std::move(meshes);
    for (size_t i = 0; i < layout.agents.size(); ++i) engine::NavMesh::SetSettings(AgentBuildSettings(layout, int(i)));
    for (const auto& m : _meshes) _instances.push_back(engine::NavMesh::AddNavMeshData(m));
}

// Clearing the list makes a repeated call harmless, which matters because Load calls this too.
// `_meshes` is left as it is.
void MapNavigation::OnDestroy() {
    for (const auto& inst : _instances) engine::NavMesh::RemoveNavMeshData(inst);
    _instances.clear();
}

// Searches within 10 metres of the player spawn for each agent type and stops at the first miss. A
// layout without agents passes.
bool NavigationCoversSpawn(const MapLayout& layout) {
    for (size_t i = 0; i < layout.agents.size(); ++i) {
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(layout.playerSpawn.position, hit, 10.0f, engine::NavMesh::AllAreas, int(i)))
            return false;
    }
    return true;
}

void AttachMapNavigation(const MapLayout& layout, engine::GameObject& root) {
    if (layout.agents.empty()) return;
    const std::string path = MapNavigationPath(layout.type);
    std::vector<uint8_t> bytes;
    std::error_code ec;
    // If the file does not exist, `bytes` stays empty and decoding reports Missing.
    if (std::filesystem::exists(path, ec)) engine::Resources::ReadFile(path, bytes, 256u << 20);
    std::vector<std::shared_ptr<engine::NavMeshData>> meshes;
    std::string why;
    const MapNavigationStatus status = DecodeMapNavigation(layout, bytes, meshes, &why);
    if (status != MapNavigationStatus::Loaded) {
        engine::Log::Error(std::string("Navigation mesh ") + StatusWord(status) + ": " + path +
                           (why.empty() ? "" : " (" + why + ")") + "; baking it again from the map's geometry");
        BakeMapNavigation(layout, meshes);
    }
    auto* nav = root.AddComponent<MapNavigation>();
    // Keeps the file's status even when the meshes were just baked, so Source() still tells why.
    nav->SetSource(status);
    nav->Load(layout, std::move(meshes));
    if (status == MapNavigationStatus::Loaded && !NavigationCoversSpawn(layout)) {
        // The file reads well but its tiles give no mesh here (baked by another engine build).
        engine::Log::Error("Navigation mesh unusable: " + path + "; baking it again from the map's geometry");
        // `meshes` was moved from above, which is fine because the bake clears it before filling
        // it. The second Load then takes the unusable instances out of the scene.
        BakeMapNavigation(layout, meshes);
        nav->SetSource(MapNavigationStatus::Damaged);
        nav->Load(layout, std::move(meshes));
    }
}

}  // namespace game

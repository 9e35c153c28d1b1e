// Map navigation files as stored: the compressed container (header, zlib stream)
// around the map's navigation format, decoded for the smallest map's layout as a
// map load does, and added to the scene when accepted.
#include "FuzzSupport.h"
#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "engine/testing/Harness.h"
#include "game/maps/MapLayouts.h"
#include "game/maps/MapNavigation.h"

namespace {

const game::MapType kMap = game::MapType::Deathmatch;

void WriteSeeds(const std::string& folder) {
    const std::vector<uint8_t> stored = fuzz::ReadBytes(game::MapNavigationPath(kMap));
    fuzz::WriteSeed(folder, "stored", stored);
    // The same file plain (as files from before compression are), and a tiny container.
    std::vector<uint8_t> plain;
    std::string why;
    if (engine::Resources::Inflate(stored, plain, 64u << 20, why)) fuzz::WriteSeed(folder, "plain", plain);
    fuzz::WriteSeed(folder, "tiny", engine::Resources::Compress({'F', 'F', 'M', 'A', 'P', 'N', 'A', 'V'}));
}

engine::Harness* g_harness = nullptr;
game::MapLayout* g_layout = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start(WriteSeeds);
    g_harness = new engine::Harness();
    g_layout = new game::MapLayout(game::BuildMapLayout(kMap));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::shared_ptr<engine::NavMeshData>> meshes;
    std::string why;
    if (game::DecodeMapNavigation(*g_layout, std::vector<uint8_t>(data, data + size), meshes, &why) !=
        game::MapNavigationStatus::Loaded)
        return 0;
    std::vector<engine::NavMeshDataInstance> added;
    for (const auto& m : meshes) added.push_back(engine::NavMesh::AddNavMeshData(m));
    (void)game::NavigationCoversSpawn(*g_layout);
    for (const auto& a : added) engine::NavMesh::RemoveNavMeshData(a);
    return 0;
}

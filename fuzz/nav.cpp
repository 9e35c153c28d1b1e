// Navigation files: the bytes after the file header (the target writes the
// header and its checksum, so mutations reach the layers), read by
// NavMeshData::FromBytes and, when accepted, built into a runtime mesh by the
// navigation system as a map load does.
#include <cstring>

#include "FuzzSupport.h"
#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "engine/testing/Harness.h"

namespace {

constexpr size_t kHeaderSize = 24;

std::vector<uint8_t> WithHeader(const uint8_t* body, size_t size) {
    uint64_t sum = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) sum = (sum ^ body[i]) * 1099511628211ull;
    std::vector<uint8_t> out(kHeaderSize + size);
    const uint32_t version = engine::NavMeshData::FileVersion;
    const uint64_t length = size;
    std::memcpy(out.data(), "FFNV", 4);
    std::memcpy(out.data() + 4, &version, 4);
    std::memcpy(out.data() + 8, &length, 8);
    std::memcpy(out.data() + 16, &sum, 8);
    if (size) std::memcpy(out.data() + kHeaderSize, body, size);
    return out;
}

// A small floor with a wall, baked for two agent sizes, and the smallest map files' meshes.
void WriteSeeds(const std::string& folder) {
    engine::MeshData m;
    auto quad = [&](engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d) {
        const uint32_t base = uint32_t(m.positions.size());
        for (const engine::Vector3& p : {a, b, c, d}) m.positions.push_back(p);
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
    };
    quad({-8, 0, -8}, {-8, 0, 8}, {8, 0, 8}, {8, 0, -8});
    quad({-4, 2, -0.5f}, {-4, 2, 0.5f}, {4, 2, 0.5f}, {4, 2, -0.5f});
    for (int agent = 0; agent < 2; ++agent) {
        engine::NavMeshBuildSettings s;
        s.agentTypeID = agent;
        s.agentRadius = agent ? 1.0f : 0.4f;
        s.tileSize = 32;
        if (auto baked = engine::NavMeshBuilder::BuildNavMeshData(s, m)) {
            const std::vector<uint8_t> bytes = baked->ToBytes();
            fuzz::WriteSeed(folder, "floor" + std::to_string(agent), {bytes.begin() + kHeaderSize, bytes.end()});
        }
    }
    // Map files (inflated): magic (8), version, digest, count, then each mesh file with its size.
    int n = 0;
    for (const auto& path : fuzz::SmallestAssets(".navmesh", 2)) {
        const std::vector<uint8_t> stored = fuzz::ReadBytes(path.string());
        std::vector<uint8_t> file;
        std::string why;
        if (!engine::Resources::Inflate(stored, file, 64u << 20, why)) file = stored;
        size_t at = 8 + 4 + 8 + 4;
        while (at + 4 <= file.size()) {
            uint32_t size = 0;
            std::memcpy(&size, file.data() + at, 4);
            at += 4;
            if (size < kHeaderSize || file.size() - at < size) break;
            fuzz::WriteSeed(folder, "map" + std::to_string(n++),
                            {file.begin() + long(at + kHeaderSize), file.begin() + long(at + size)});
            at += size;
        }
    }
}

engine::Harness* g_harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start(WriteSeeds);
    g_harness = new engine::Harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto mesh = engine::NavMeshData::FromBytes(WithHeader(data, size), "fuzz input");
    if (!mesh) return 0;
    const engine::NavMeshDataInstance added = engine::NavMesh::AddNavMeshData(mesh);
    if (added.Valid()) {
        engine::NavMeshHit hit;
        engine::NavMesh::SamplePosition(mesh->BoundsMin(), hit, 50.0f, engine::NavMesh::AllAreas, mesh->Settings().agentTypeID);
        engine::NavMesh::RemoveNavMeshData(added);
    }
    return 0;
}

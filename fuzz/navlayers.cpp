// Navigation tile contents: a good bake whose unpacked tile grids (heights, areas,
// connections) and usable sub-regions are changed by the input, packed again and
// written as a file with a good checksum, so every run reaches the load checks and
// the runtime with layers of the right size. Complements `nav`, whose mutations
// mostly break the packing.
#include <cstring>

#include "DetourCommon.h"
#include "DetourTileCacheBuilder.h"
#include "FuzzSupport.h"
#include "engine/core/Core.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/nav/Navigation.h"
#include "engine/testing/Harness.h"

namespace {

constexpr size_t kHeaderSize = 24;

struct Base {
    std::vector<uint8_t> prefix;  // the body up to the layer count
    std::vector<std::vector<uint8_t>> headers, grids;
};

Base* g_base = nullptr;

Base MakeBase() {
    engine::MeshData m;
    auto quad = [&](engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d) {
        const uint32_t at = uint32_t(m.positions.size());
        for (const engine::Vector3& p : {a, b, c, d}) m.positions.push_back(p);
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(at + i);
    };
    quad({-8, 0, -8}, {-8, 0, 8}, {8, 0, 8}, {8, 0, -8});
    quad({-4, 1.5f, -4}, {-4, 1.5f, -1}, {-1, 1.5f, -1}, {-1, 1.5f, -4});
    engine::NavMeshBuildSettings s;
    s.tileSize = 16;
    auto baked = engine::NavMeshBuilder::BuildNavMeshData(s, m);
    Base base;
    const std::vector<uint8_t> file = baked->ToBytes();
    size_t layerBytes = 4;
    for (const auto& layer : baked->Layers()) layerBytes += 4 + layer.size();
    base.prefix.assign(file.begin() + kHeaderSize, file.end() - long(layerBytes));
    const size_t headerSize = size_t(dtAlign4(int(sizeof(dtTileCacheLayerHeader))));
    for (const auto& layer : baked->Layers()) {
        dtTileCacheLayerHeader h;
        std::memcpy(&h, layer.data(), sizeof h);
        std::vector<uint8_t> grid(size_t(h.width) * h.height * 3);
        int size = 0;
        engine::NavLayerCompressor().decompress(layer.data() + headerSize, int(layer.size() - headerSize), grid.data(),
                                                int(grid.size()), &size);
        base.headers.emplace_back(layer.begin(), layer.begin() + long(headerSize));
        base.grids.push_back(std::move(grid));
    }
    return base;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &v, 4);
}

engine::Harness* g_harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The input is a change to the bake, not a file: any bytes seed it.
    fuzz::Start([](const std::string& folder) { fuzz::WriteSeed(folder, "nothing-changed", std::vector<uint8_t>(4096, 0)); });
    g_harness = new engine::Harness();
    g_base = new Base(MakeBase());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Input bytes go, in turn, over each layer's sub-region bytes (minx, maxx, miny, maxy)
    // and then its grids, xor-ed in; what is left over changes the next layer.
    size_t at = 0;
    std::vector<uint8_t> body = g_base->prefix;
    Put32(body, uint32_t(g_base->grids.size()));
    for (size_t i = 0; i < g_base->grids.size(); ++i) {
        std::vector<uint8_t> header = g_base->headers[i];
        std::vector<uint8_t> grid = g_base->grids[i];
        const size_t ranges = offsetof(dtTileCacheLayerHeader, minx);
        for (size_t k = 0; k < 4 && at < size; ++k) header[ranges + k] ^= data[at++];
        for (size_t k = 0; k < grid.size() && at < size; ++k) grid[k] ^= data[at++];
        std::vector<uint8_t> packed(size_t(engine::NavLayerCompressor().maxCompressedSize(int(grid.size()))));
        int packedSize = 0;
        if (dtStatusFailed(engine::NavLayerCompressor().compress(grid.data(), int(grid.size()), packed.data(),
                                                                 int(packed.size()), &packedSize)))
            return 0;
        Put32(body, uint32_t(header.size() + size_t(packedSize)));
        body.insert(body.end(), header.begin(), header.end());
        body.insert(body.end(), packed.begin(), packed.begin() + packedSize);
    }
    uint64_t sum = 1469598103934665603ull;
    for (uint8_t b : body) sum = (sum ^ b) * 1099511628211ull;
    std::vector<uint8_t> file(kHeaderSize);
    const uint32_t version = engine::NavMeshData::FileVersion;
    const uint64_t length = body.size();
    std::memcpy(file.data(), "FFNV", 4);
    std::memcpy(file.data() + 4, &version, 4);
    std::memcpy(file.data() + 8, &length, 8);
    std::memcpy(file.data() + 16, &sum, 8);
    file.insert(file.end(), body.begin(), body.end());
    // FLATFACE_FUZZ_SAVE_BODY=<file> keeps the body, an input of the `nav` target (regressions).
    if (const char* keep = std::getenv("FLATFACE_FUZZ_SAVE_BODY")) fuzz::WriteSeed("", keep, body);

    auto mesh = engine::NavMeshData::FromBytes(file, "fuzz input");
    if (!mesh) return 0;
    const engine::NavMeshDataInstance added = engine::NavMesh::AddNavMeshData(mesh);
    if (added.Valid()) {
        engine::NavMeshPath path;
        engine::NavMesh::CalculatePath({-6, 0, -6}, {6, 0, 6}, engine::NavMesh::AllAreas, path);
        engine::NavMesh::RemoveNavMeshData(added);
    }
    return 0;
}

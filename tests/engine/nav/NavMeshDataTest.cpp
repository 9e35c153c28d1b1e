#include <gtest/gtest.h>

#include <fstream>

#include "engine/testing/Harness.h"
#include "engine/nav/NavTestScenes.h"

using namespace engine;
using namespace navtest;

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Snapshot {
    NavMeshTriangulation mesh;
    std::vector<NavMeshPath> paths;
};

Snapshot Take() {
    Snapshot s;
    s.mesh = NavMesh::CalculateTriangulation();
    const Vector3 ends[][2] = {{{0, 0, -5}, {0, 0, 5}}, {{-9, 0, -9}, {9, 0, 9}}, {{5, 0, 3}, {-3, 0, -2}}};
    for (const auto& e : ends) {
        NavMeshPath p;
        NavMesh::CalculatePath(e[0], e[1], NavMesh::AllAreas, p);
        s.paths.push_back(p);
    }
    return s;
}

}  // namespace

TEST(NavMeshData, SavedMeshLoadsBackIdentical) {
    Harness h;
    auto baked = Bake(WallLevel());
    ASSERT_TRUE(baked);
    const std::string file = h.DataDir() + "/wall.nav";
    ASSERT_TRUE(baked->Save(file));
    auto loaded = NavMeshData::Load(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ToBytes(), baked->ToBytes());
    EXPECT_EQ(loaded->Settings().agentRadius, baked->Settings().agentRadius);
    EXPECT_EQ(loaded->LayerCount(), baked->LayerCount());

    auto first = NavMesh::AddNavMeshData(baked);
    const Snapshot a = Take();
    NavMesh::RemoveNavMeshData(first);
    EXPECT_TRUE(NavMesh::CalculateTriangulation().vertices.empty());
    NavMesh::AddNavMeshData(loaded);
    const Snapshot b = Take();

    ASSERT_FALSE(a.mesh.vertices.empty());
    EXPECT_EQ(a.mesh.vertices, b.mesh.vertices);
    EXPECT_EQ(a.mesh.indices, b.mesh.indices);
    EXPECT_EQ(a.mesh.areas, b.mesh.areas);
    for (size_t i = 0; i < a.paths.size(); ++i) {
        EXPECT_EQ(a.paths[i].status, b.paths[i].status);
        EXPECT_EQ(a.paths[i].corners, b.paths[i].corners);
    }
}

TEST(NavMeshData, DamagedFilesAreRefusedWithOneLine) {
    Harness h;
    auto baked = Bake(WallLevel());
    ASSERT_TRUE(baked);
    const std::vector<uint8_t> good = baked->ToBytes();
    ASSERT_GT(good.size(), 100u);

    auto flip = [&](size_t at) {
        auto b = good;
        b[at] ^= 0x5a;
        return b;
    };
    auto outdated = good;
    outdated[4] = uint8_t(NavMeshData::FileVersion + 1);
    const struct { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        {"empty", {}},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"truncated body", std::vector<uint8_t>(good.begin(), good.end() - 7)},
        {"foreign magic", flip(0)},
        {"outdated version", outdated},
        {"corrupted body", flip(good.size() / 2)},
        {"corrupted settings", flip(30)},
        {"grown", [&] { auto b = good; b.push_back(0); return b; }()},
    };
    const std::string file = h.DataDir() + "/bad.nav";
    for (const auto& c : cases) {
        WriteAll(file, c.bytes);
        ErrorCounter log;
        EXPECT_FALSE(NavMeshData::Load(file)) << c.what;
        EXPECT_EQ(log.errors, 1) << c.what;
    }
    ErrorCounter log;
    EXPECT_FALSE(NavMeshData::Load(h.DataDir() + "/missing.nav"));
    EXPECT_EQ(log.errors, 1);

    // The caller bakes again and saves over the damaged file.
    ASSERT_TRUE(baked->Save(file));
    EXPECT_EQ(ReadAll(file), good);
    EXPECT_TRUE(NavMeshData::Load(file));
}

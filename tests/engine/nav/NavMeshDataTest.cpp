/*
 * Checks that a baked navigation mesh survives being written out and read back, and that damaged
 * bytes are turned down. A small level is baked, turned into bytes or a file, then loaded again,
 * and the result is compared with the bake both as bytes and through live path queries. The
 * refusal tests start from good bytes or stored bodies, spoil or wrap them, and expect a null
 * result with exactly one logged error. The queries go through static NavMesh calls that see
 * whatever data is currently added, so data must be removed before another copy is measured.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/testing/Harness.h"
#include "engine/nav/NavTestScenes.h"

using namespace engine;
using namespace navtest;

namespace {

// Binary mode keeps the bytes unchanged on platforms that translate line endings. A file that
// can't be opened yields an empty vector, not an error.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
// Truncating matters because the damage cases reuse one path: a short case must not keep the tail
// of the longer file before it.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Snapshot {
    NavMeshTriangulation mesh;
    std::vector<NavMeshPath> paths;
};

// Records what the currently added data answers: its triangles and three fixed routes. Two
// snapshots can be compared only if each was taken with a single mesh added.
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
    // The first copy has to go before the loaded one is added, otherwise the second snapshot would
    // contain both meshes. The empty triangulation proves that it is gone.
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
    // Keeps the fixed offsets below inside the data: cutting at 10, flipping byte 30, dropping the
    // last 7 bytes.
    ASSERT_GT(good.size(), 100u);

    auto flip = [&](size_t at) {
        auto b = good;
        // XOR with a nonzero value changes the byte whatever it held, so the copy is sure to
        // differ from the good bytes.
        b[at] ^= 0x5a;
        return b;
    };
    auto outdated = good;
    // The version sits at byte 4, right after the four magic bytes; only its lowest byte is
    // replaced.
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
        // A fresh counter for each case starts at zero, so an error from one case can't hide
        // silence in the next.
        ErrorCounter log;
        EXPECT_FALSE(NavMeshData::Load(file)) << c.what;
        EXPECT_EQ(log.errors, 1) << c.what;
    }
    ErrorCounter log;
    EXPECT_FALSE(NavMeshData::Load(h.DataDir() + "/missing.nav"));
    EXPECT_EQ(log.errors, 1);
    std::filesystem::create_directories(h.DataDir() + "/folder.nav");
    EXPECT_FALSE(NavMeshData::Load(h.DataDir() + "/folder.nav"));
    // The counter is shared with the missing file above, hence two in total. The assert also
    // protects the access to the second line below.
    ASSERT_EQ(log.errors, 2);
    EXPECT_NE(log.lines[1].find("a folder"), std::string::npos) << log.lines[1];

    // The caller bakes again and saves over the damaged file.
    ASSERT_TRUE(baked->Save(file));
    // The last case left a file one byte longer than the good one, so equality also shows that
    // saving drops the old tail.
    EXPECT_EQ(ReadAll(file), good);
    EXPECT_TRUE(NavMeshData::Load(file));
}

// The inputs that once crashed the runtime (a division by zero in contour building, a
// connection leading out of its layer read past the grids in polygon building) or
// allocated gigabytes for an impossible layer count: each is the body of a file whose
// header and checksum are good. The loader
// refuses each with one line; had it accepted one, adding it would run the crash.
TEST(NavMeshData, FuzzedFilesWithAGoodChecksumAreRefused) {
    Harness h;
    const std::filesystem::path folder = std::string(FLATFACE_SOURCE_DIR) + "/fuzz/regressions/nav";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::vector<uint8_t> body = ReadAll(entry.path().string());
        uint64_t sum = 1469598103934665603ull;
        // The checksum covers the body alone: each byte is XORed in, then the sum is multiplied,
        // wrapping modulo 2^64.
        for (uint8_t b : body) sum = (sum ^ b) * 1099511628211ull;
        // The header takes 24 bytes: magic at 0, version at 4, body size at 8, checksum at 16. A
        // 100-byte body therefore makes a 124-byte file.
        std::vector<uint8_t> file(24 + body.size());
        const uint32_t version = NavMeshData::FileVersion;
        const uint64_t size = body.size();
        std::memcpy(file.data(), "FFNV", 4);
        std::memcpy(file.data() + 4, &version, 4);
        std::memcpy(file.data() + 8, &size, 8);
        std::memcpy(file.data() + 16, &sum, 8);
        std::copy(body.begin(), body.end(), file.begin() + 24);
        const std::string path = h.DataDir() + "/fuzzed.nav";
        WriteAll(path, file);
        ErrorCounter log;
        auto loaded = NavMeshData::Load(path);
        if (loaded) NavMesh::RemoveNavMeshData(NavMesh::AddNavMeshData(loaded));
        EXPECT_FALSE(loaded) << entry.path().filename();
        EXPECT_EQ(log.errors, 1) << entry.path().filename();
        ++replayed;
    }
    // Without this, an empty folder would let the test pass having replayed nothing.
    EXPECT_GE(replayed, 3);
}

// Every layer of a good bake passes the load checks: the checks refuse damage, not real meshes.
TEST(NavMeshData, RealBakesPassTheLayerChecks) {
    Harness h;
    for (float radius : {0.3f, 0.5f, 1.2f}) {
        auto baked = Bake(WallLevel(), Agent(0, radius));
        ASSERT_TRUE(baked);
        // Installed after the bake, so it collects only lines logged while loading; the first of
        // them explains a failure.
        ErrorCounter log;
        auto loaded = NavMeshData::FromBytes(baked->ToBytes());
        ASSERT_TRUE(loaded) << radius << ": " << (log.lines.empty() ? "" : log.lines[0]);
        EXPECT_EQ(loaded->LayerCount(), baked->LayerCount());
    }
}

/*
 * Builds maps headless and checks that they can be played: scene data, collision, navigation, room
 * at the spawns and menu pictures. The table-driven test instantiates one map template, steps the
 * harness once and compares the live scene with the layout that BuildMapLayout returns for the
 * same map. The other tests check the template registry with the lobby, and how BuildMap reacts to
 * a series of altered navigation files. Resources::Root is state shared by them all, so a test
 * that points it elsewhere has to put the old value back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "game/match/BottomPlayersKiller.h"
#include "game/maps/LayoutKit.h"
#include "game/match/Level.h"
#include "game/match/MapBuilder.h"
#include "game/maps/MapLayouts.h"
#include "game/maps/MapKinds.h"
#include "game/maps/MapNavigation.h"
#include "game/match/MatchTemplates.h"
#include "game/player/PlayerTemplates.h"

using namespace engine;
using namespace game;

namespace {

// Maps are read from the generated assets of this build.
struct AssetRoot {
    // The old root is read before it is replaced; in the other order the destructor would put the
    // test's own root back.
    AssetRoot() {
        previous = Resources::Root();
        Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
        RegisterMapTemplates();
    }
    // Runs on an early return too, so a failed ASSERT does not leave the next test with this root.
    ~AssetRoot() { Resources::SetRoot(previous); }
    std::string previous;
};

struct MapCase {
    MapType map;
    GameType gameType;
    // Expected value of Level::ExperimentalHumanMoves.
    bool severalFloors;
};

// Each row becomes a test of its own, so a new map is covered by the table only once it has a row
// here.
const MapCase Cases[] = {
    {MapType::Labyrinth, GameType::Normal, false},
    {MapType::BigCity, GameType::Normal, false},
    {MapType::DeDust2, GameType::Normal, false},
    {MapType::Lloydminster, GameType::Normal, false},
    {MapType::Backrooms, GameType::Normal, false},
    {MapType::Deathmatch, GameType::Deathmatch, false},
    {MapType::Sandbox, GameType::Sandbox, false},
    {MapType::SandboxLonegrass, GameType::Sandbox, false},
    {MapType::Construct, GameType::Normal, true},
    {MapType::Hotel, GameType::Normal, true},
    {MapType::Lloydminster_Mission, GameType::Normal, false},
    {MapType::BigCity_Mission, GameType::Normal, false},
};

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores, so
// map type names have to keep to that.
std::string CaseName(const testing::TestParamInfo<MapCase>& info) { return MapTypeName(info.param.map); }

bool HasArea(const NavMeshTriangulation& t, int area) {
    return std::find(t.areas.begin(), t.areas.end(), area) != t.areas.end();
}

}  // namespace

class MapTable : public testing::TestWithParam<MapCase> {};

// One table over every map: it builds headless from its template, carries its
// scene data, and its baked navigation is current, has both areas, reaches
// random loot points from the spawns and lies above the kill volume.
TEST_P(MapTable, LoadsPlayableWithNavigationAboveTheKillVolume) {
    const MapCase& c = GetParam();
    // Declared before the harness and therefore destroyed after it: the root stays in place for
    // the harness's whole life.
    AssetRoot root;
    Harness h;
    GameObject* map = Resources::Instantiate("Maps/Map_" + MapTypeName(c.map));
    ASSERT_NE(map, nullptr);
    h.Step();

    Level* level = map->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->CurrentGameType(), c.gameType);
    EXPECT_EQ(level->ExperimentalHumanMoves(), c.severalFloors);
    ASSERT_NE(level->PlayerSpawnPoint(), nullptr);
    ASSERT_NE(level->NextbotSpawnPoint(), nullptr);
    ASSERT_NE(level->SpectatingCamera(), nullptr);
    EXPECT_FALSE(level->SpectatingCamera()->ActiveSelf()) << "the overview camera waits for spectating";
    EXPECT_GT(level->SpawnerRadius(), 0.0f);
    EXPECT_GT(level->HumansZone().size.x, 0.0f);
    EXPECT_GT(level->NextbotsZone().size.x, 0.0f);

    auto* nav = map->GetComponent<MapNavigation>();
    ASSERT_NE(nav, nullptr);
    // An unusable file is replaced by a fresh bake and the map still plays, so the checks below
    // could pass without it. Only the source tells that the baked asset itself was used.
    EXPECT_EQ(nav->Source(), MapNavigationStatus::Loaded) << "the baked file is missing or stale";
    const MapLayout layout = BuildMapLayout(c.map);
    // There is one mesh per agent, and the agent's index in the layout is also the agent number
    // passed to NavMesh below.
    ASSERT_EQ(nav->Meshes().size(), layout.agents.size());
    ASSERT_LT(level->NextbotsAgentType(), int(layout.agents.size()));
    if (c.map == MapType::BigCity_Mission) {
        EXPECT_EQ(layout.agents.size(), 3u) << "a giant walks this one";
    }

    const int loot = 1 << NavMesh::LootArea;
    // Masks hold one bit per area. Paths need both bits: with the walkable bit alone a target on
    // loot ground could not be reached.
    const int walk = (1 << NavMesh::WalkableArea) | loot;
    Transform* killT = map->GetTransform()->Find("KillVolume");
    ASSERT_NE(killT, nullptr);
    GameObject* kill = killT->GetGameObject();
    EXPECT_NE(kill->GetComponent<BottomPlayersKiller>(), nullptr);
    auto* killCollider = kill->GetComponent<BoxCollider>();
    ASSERT_NE(killCollider, nullptr);
    EXPECT_TRUE(killCollider->IsTrigger());
    // The collider centre is added to the position without rotation or scale, so the volume has to
    // stay unrotated and unscaled for the comparisons below to hold.
    MapVolume killBox{kill->GetTransform()->Position() + killCollider->Center(), killCollider->Size(), 0.0f};
    const float killTop = killBox.center.y + killBox.size.y * 0.5f;

    // A fixed seed gives the same probes on every run, so a failing one can be reproduced.
    Random::InitState(2024);
    for (int agent = 0; agent < int(layout.agents.size()); ++agent) {
        const NavMeshTriangulation tri = NavMesh::CalculateTriangulation(agent);
        ASSERT_FALSE(tri.vertices.empty()) << layout.agents[size_t(agent)].name;
        EXPECT_TRUE(HasArea(tri, NavMesh::LootArea)) << layout.agents[size_t(agent)].name;
        EXPECT_TRUE(HasArea(tri, NavMesh::WalkableArea)) << layout.agents[size_t(agent)].name;
        // ASSERT stops at the first bad vertex instead of reporting thousands. The footprint is
        // compared by half sizes: a volume 200 wide around x = 0 admits vertices strictly between
        // -100 and 100.
        for (const Vector3& v : tri.vertices) {
            ASSERT_GT(v.y, killTop) << "walkable surface below the kill volume";
            ASSERT_LT(std::fabs(v.x - killBox.center.x), killBox.size.x * 0.5f) << "kill volume too narrow";
            ASSERT_LT(std::fabs(v.z - killBox.center.z), killBox.size.z * 0.5f) << "kill volume too short";
        }
    }

    // Random loot points around the spawn centre are reachable from the spawns:
    // humans from the player spawn, nextbots (their agent type) from theirs.
    struct Walker { const char* who; Transform* from; int agent; };
    for (const Walker& w : {Walker{"human", level->PlayerSpawnPoint(), 0},
                            Walker{"nextbot", level->NextbotSpawnPoint(), level->NextbotsAgentType()}}) {
        NavMeshHit start;
        // The spawn is snapped to the mesh within 2 units, and the snapped point, not the spawn
        // itself, starts the paths below.
        ASSERT_TRUE(NavMesh::SamplePosition(w.from->Position(), start, 2.0f, walk, w.agent))
            << w.who << " spawn is off the navigation mesh";
        for (int i = 0; i < 10; ++i) {
            const Vector3 centre = level->PlayersSpawnCenter()->Position();
            const float r = level->SpawnerRadius();
            // The factor 0.7 keeps the square of probes inside the spawner circle. With a radius
            // of 10 each axis moves at most 7, so a corner lies about 9.9 from the centre.
            const Vector3 probe = centre + Vector3{Random::Range(-r, r), 0.0f, Random::Range(-r, r)} * 0.7f;
            NavMeshHit target;
            // Only loot ground is accepted, with a wide reach of 50, so a probe that falls on a
            // wall or other ground moves to loot ground nearby.
            ASSERT_TRUE(NavMesh::SamplePosition(probe, target, 50.0f, loot, w.agent)) << w.who;
            EXPECT_EQ(target.mask, loot);
            NavMeshPath path;
            NavMesh::CalculatePath(start.position, target.position, walk, path, w.agent);
            // A partial path, which ends short of the target, counts as a failure.
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete)
                << w.who << " cannot reach " << target.position.x << "," << target.position.y << ","
                << target.position.z;
        }
    }

    // Every side the menu offers here starts inside the map: its body fits at its spawn point,
    // under the ceiling and clear of the walls, on the walkable floor. The side's spawn never
    // lies in a zone where the computer participants are placed.
    for (PlayerType side : {PlayerType::Human, PlayerType::Nextbot, PlayerType::SuperTitan}) {
        if (!MapOffersSide(c.map, side)) continue;
        SCOPED_TRACE(EnumName(side));
        // Only in Deathmatch do the non-human sides start at the nextbot spawn; elsewhere every
        // side uses the player spawn.
        const bool deathmatchBot = c.gameType == GameType::Deathmatch && side != PlayerType::Human;
        const Vector3 spawn = (deathmatchBot ? level->NextbotSpawnPoint() : level->PlayerSpawnPoint())->Position();
        const PlayerBody body = PlayerBodyOf(side);
        RaycastHit floor;
        // Starting half a unit up lets a spawn lying exactly on the floor still hit it. The ray
        // reaches 2.5 below the spawn.
        ASSERT_TRUE(Physics::Raycast(spawn + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), floor, 3.0f,
                                     Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
            << "no floor under the spawn";
        NavMeshHit onMesh;
        EXPECT_TRUE(NavMesh::SamplePosition(floor.point, onMesh, 1.0f, walk, 0)) << "the spawn is off the walkable floor";
        // The slightly smaller radius lets a body touch a wall without counting as stuck.
        const float shrink = 0.05f, r = body.radius - shrink;
        bool fits = true;
        // Overlapping spheres are stacked up the body, the first held just off the floor so that
        // the floor itself is no hit. With radius 0.5 and height 2 over a floor at 0, r is 0.45
        // and the centres are 0.6, 1.05 and 1.5, which covers up to 1.95. A body too short for the
        // first sphere makes no pass, and only the ray below then tests it.
        for (float y = floor.point.y + body.radius + 0.1f; y <= floor.point.y + body.height - r; y += r)
            fits = fits && !Physics::CheckSphere(Vector3(floor.point.x, y, floor.point.z), r,
                                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
        EXPECT_TRUE(fits) << "the body does not fit at the spawn (ceiling or walls)";
        EXPECT_FALSE(Physics::Raycast(floor.point + Vector3(0, 0.1f, 0), Vector3(0, 1, 0), body.height,
                                      Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
            << "the ceiling is lower than the body";
        // The zone of the other side's computer participants keeps its distance.
        const MapVolume& zone = side == PlayerType::Human ? layout.nextbotsZone : layout.humansZone;
        if (c.gameType == GameType::Deathmatch) {
            // Per axis this is the distance outside the zone's edge, negative within it. Being
            // clear on one horizontal axis is enough, and height is ignored. A spawn 10 from the
            // centre of a zone 12 wide gives 10 - 6 = 4, and a body of radius 0.5 needs more than
            // 1.5.
            const Vector3 d = glm::abs(spawn - zone.center) - zone.size * 0.5f;
            EXPECT_GT(std::max(d.x, d.z), body.radius + 1.0f) << "the spawn lies in the computer players' zone";
        }
        // Any side other than Human is counted with the nextbots.
        const MapVolume& own = side == PlayerType::Human ? layout.humansZone : layout.nextbotsZone;
        if (c.gameType == GameType::Deathmatch) {
            const Vector3 d = glm::abs(spawn - own.center) - own.size * 0.5f;
            EXPECT_GT(std::max(d.x, d.z), body.radius + 1.0f) << "the spawn lies in its allies' zone";
        }
    }

    // Colliders carry surface tags only.
    Transform* colliders = map->GetTransform()->Find("Colliders");
    ASSERT_NE(colliders, nullptr);
    int tagged = 0;
    colliders->GetGameObject()->VisitHierarchy(true, [&](const GameObject& o) {
        // The container itself is neither checked for a tag nor counted.
        if (&o == colliders->GetGameObject()) return true;
        const std::string& t = o.Tag();
        EXPECT_TRUE(t == "Concrete" || t == "Metal" || t == "Dirt" || t == "Blood") << t;
        ++tagged;
        return true;
    });
    // Without a minimum, an empty container would pass the tag check.
    EXPECT_GT(tagged, 10);

    // Pickups are kept off the no-loot volumes: a ray down on layer 21 finds them.
    for (const MapVolume& v : layout.noLootVolumes) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(v.center + Vector3{0, 10, 0}, Vector3{0, -1, 0}, hit, 100.0f, 1 << NoLootLayer))
            << "no-loot volume at " << v.center.x << "," << v.center.z;
    }
    RaycastHit open;
    // The counterpart of the loop above: a no-loot volume spread over the whole map would satisfy
    // that loop but fails here.
    EXPECT_FALSE(Physics::Raycast(layout.playerSpawn.position + Vector3{0, 10, 0}, Vector3{0, -1, 0}, open, 100.0f,
                                  1 << NoLootLayer))
        << "the player spawn is free ground";

    // The spectating camera looks at the map, not into the sky.
    Transform* spectator = level->SpectatingCamera()->GetTransform();
    EXPECT_TRUE(Physics::Raycast(spectator->Position(), spectator->Forward(), 1000.0f)) << "spectating camera sees nothing";

    // The menu and loading pictures exist.
    EXPECT_TRUE(engine::Resources::LoadTexture("Textures/Maps/Map_" + MapTypeName(c.map)));
    EXPECT_TRUE(engine::Resources::LoadTexture("Textures/Maps/Preview_" + MapTypeName(c.map)));
}

INSTANTIATE_TEST_SUITE_P(Maps, MapTable, testing::ValuesIn(Cases), CaseName);

TEST(Maps, EveryMapHasATemplateAndTheLobbyBuilds) {
    AssetRoot root;
    Harness h;
    for (MapType m : PlayableMaps) EXPECT_TRUE(Resources::HasTemplate("Maps/Map_" + MapTypeName(m)));
    EXPECT_FALSE(Resources::HasTemplate("Maps/Map_None"));
    GameObject* lobby = Resources::Instantiate("Maps/Lobby");
    ASSERT_NE(lobby, nullptr);
    EXPECT_NE(lobby->GetTransform()->Find("LobbyCamera"), nullptr);
    // None yields an empty layout instead of failing.
    EXPECT_EQ(BuildMapLayout(MapType::None).boxes.size(), 0u);
}

// A navigation file that is missing, damaged or baked for an older layout is
// reported and the meshes are baked again, so the map still plays.
TEST(Maps, UnusableNavigationFileIsRebakedFromGeometry) {
    namespace fs = std::filesystem;
    const MapLayout layout = BuildMapLayout(MapType::Deathmatch);
    std::vector<uint8_t> good;
    {
        std::ifstream in(std::string(FLATFACE_BINARY_DIR) + "/assets/Maps/Deathmatch.navmesh", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(good.empty());
    MapLayout older = layout;
    // One box less is enough to make this a different layout from the one being built.
    older.boxes.pop_back();
    std::vector<std::shared_ptr<NavMeshData>> decoded;
    // Proves that the untouched file loads, so each failure below comes from its alteration, and
    // supplies real meshes for the stale file.
    ASSERT_EQ(DecodeMapNavigation(layout, good, decoded), MapNavigationStatus::Loaded);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // empty: no file
        MapNavigationStatus expect;
    };
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> flipped = good;
    // XOR with a nonzero value is certain to change the byte, whatever it held.
    flipped[flipped.size() / 3] ^= 0x5a;
    // Sound meshes under another layout's header: the expected result is Outdated, not Damaged.
    std::vector<uint8_t> stale = EncodeMapNavigation(older, decoded);
    // Well-formed and current by its header, but its tiles lie elsewhere (as when
    // the navigation code changed under an old file): the map must not keep it.
    MapLayout elsewhere;
    AddStandardAgents(elsewhere);
    LayoutKit(elsewhere).Floor(500, 500, 520, 520, 0.0f, 0);
    std::vector<std::shared_ptr<NavMeshData>> elsewhereMeshes;
    ASSERT_TRUE(BakeMapNavigation(elsewhere, elsewhereMeshes));
    // Encoded for the real layout, so the header matches and only a look at the tiles can reject
    // the file.
    std::vector<uint8_t> foreign = EncodeMapNavigation(layout, elsewhereMeshes);
    // The file is compressed: its header states the raw and stream sizes.
    ASSERT_TRUE(Resources::IsCompressed(good));
    // Takes the bytes by value, so the good file stays intact for the next case. The lowest byte
    // goes first: 0x01020304 is stored as 04 03 02 01.
    auto setU32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
        return b;
    };
    // Read back in the same byte order, raw size at offset 4 and stream size at offset 8, so the
    // wrong sizes below are only slightly off.
    uint32_t rawSize = 0, streamSize = 0;
    for (int i = 0; i < 4; ++i) rawSize |= uint32_t(good[4 + size_t(i)]) << (8 * i);
    for (int i = 0; i < 4; ++i) streamSize |= uint32_t(good[8 + size_t(i)]) << (8 * i);
    // The shift binds before the or, so the size over the cap is 67108864 + 1, one byte above 64
    // MiB. The case that is not the navigation format is validly compressed, so it has to be
    // refused by its content after unpacking.
    const Case cases[] = {
        {"missing", {}, MapNavigationStatus::Missing},
        {"garbage", {'n', 'o', 'p', 'e'}, MapNavigationStatus::Damaged},
        {"truncated", truncated, MapNavigationStatus::Damaged},
        {"flipped byte", flipped, MapNavigationStatus::Damaged},
        {"raw size over the cap", setU32(good, 4, 64u << 20 | 1u), MapNavigationStatus::Damaged},
        {"raw size wrong", setU32(good, 4, rawSize - 8), MapNavigationStatus::Damaged},
        {"stream size wrong", setU32(good, 8, streamSize - 1), MapNavigationStatus::Damaged},
        {"not the navigation format", Resources::Compress({'n', 'o', 'p', 'e'}), MapNavigationStatus::Damaged},
        {"older layout", stale, MapNavigationStatus::Outdated},
        {"foreign tiles", foreign, MapNavigationStatus::Damaged},
    };
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("flatface-maps-" + std::to_string(::getpid()));
    const std::string previous = Resources::Root();
    Resources::SetRoot(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder; otherwise a file left by an earlier one could be
        // read, above all where none should exist.
        fs::remove_all(dir);
        fs::create_directories(dir / "Maps");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before BuildMap reads it.
        if (!c.bytes.empty()) std::ofstream(dir / "Maps" / "Deathmatch.navmesh", std::ios::binary)
                                  .write(reinterpret_cast<const char*>(c.bytes.data()), long(c.bytes.size()));
        Harness h;
        std::vector<std::string> logs;
        // The line is copied because a string_view need not outlive the call. The listener refers
        // to the local logs, so the earlier one is put back right after BuildMap, before any
        // ASSERT can leave the scope.
        auto before = Log::SetListener([&](Log::Level, std::string_view line) { logs.emplace_back(line); });
        GameObject* map = BuildMap(layout);
        Log::SetListener(before);
        ASSERT_NE(map, nullptr);
        auto* nav = map->GetComponent<MapNavigation>();
        ASSERT_NE(nav, nullptr);
        EXPECT_EQ(nav->Source(), c.expect);
        const bool named = std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
            return l.find("Deathmatch.navmesh") != std::string::npos;
        });
        EXPECT_TRUE(named) << "the problem names the file";
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(layout.playerSpawn.position, hit, 2.0f, NavMesh::AllAreas, 0))
            << "the rebaked mesh is in use";
    }
    Resources::SetRoot(previous);
    fs::remove_all(dir);
}

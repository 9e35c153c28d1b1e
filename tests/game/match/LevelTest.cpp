#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "engine/nav/Navigation.h"
#include "engine/platform/Input.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/maps/MapKinds.h"
#include "game/match/MatchSummary.h"
#include "game/player/Player.h"
#include "game/tools/NavMeshTools.h"
#include "game/match/MatchFixture.h"

using namespace engine;
using namespace game;

namespace {

// One row of the spawn table. The two counts cover the computer participants; the local player
// comes on top of them.
struct SpawnCase {
    MapType map;
    PlayerType side;
    int nextbots;
    int humans;
    PlayerType playerSide;  // the side actually spawned (missions choose their own)
};

std::vector<SpawnCase> AllSpawnCases() {
    std::vector<SpawnCase> cases;
    for (MapType map : PlayableMaps)
        for (PlayerType side : {PlayerType::Human, PlayerType::Nextbot, PlayerType::SuperTitan}) {
            if (!MapOffersSide(map, side)) continue;  // the menu never starts it
            SpawnCase c{map, side, 25, 14, side};
            if (map == MapType::Deathmatch)
                c.nextbots = side == PlayerType::Nextbot ? 14 : 15, c.humans = side == PlayerType::Human ? 24 : 25;
            if (map == MapType::Sandbox || map == MapType::SandboxLonegrass) c.nextbots = c.humans = 0;
            // A mission is played on its own side: the titan's in Big City, a human's in Lloydminster.
            if (IsMissionMap(map))
                c.nextbots = c.humans = 0,
                c.playerSide = map == MapType::BigCity_Mission ? PlayerType::SuperTitan : PlayerType::Human;
            cases.push_back(c);
        }
    return cases;
}

// The map's name alone would repeat for each side, and GoogleTest needs unique names.
std::string CaseName(const testing::TestParamInfo<SpawnCase>& info) {
    return EnumName(info.param.map) + "_" + EnumName(info.param.side);
}

}  // namespace

class LevelSpawnTable : public testing::TestWithParam<SpawnCase> {};

// Every map with every side: the spawn table's counts, one local player of the
// right side, distinct invented names from the pool handed out nextbots first,
// humans labelled with their own name, nextbot bodies where touches look for them.
// A mission map holds its first wave.
TEST_P(LevelSpawnTable, HoldsTheTablesParticipants) {
    // A copy, because the mission branch below changes the expected count.
    SpawnCase c = GetParam();
    MatchFixture f;
    if (IsMissionMap(c.map))
        for (const MissionSettings& m : Configuration::Data().MissionsSettings())
            if (m.MapType == c.map) {
                const MissionWave& first = m.Waves.at(0);
                // A wave with a list brings one nextbot per entry and ignores Count: three
                // variants mean three nextbots. Otherwise Count decides.
                c.nextbots = first.TakeEnemiesFromList ? int(first.NextBotsVariants.size()) : first.Count;
            }
    Level* level = f.Start(c.map, c.side);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->CurrentRound, 1);
    EXPECT_EQ(int(level->Nextbots.size()), c.nextbots);
    EXPECT_EQ(int(level->Humans.size()), c.humans);

    const auto players = FindObjectsOfType<Player>();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->PlayerType(), c.playerSide);
    EXPECT_EQ(players[0]->GetTransform()->Parent(), level->GetTransform());

    const auto& pool = Configuration::Data().LederboardNames();
    // A set drops duplicates, so its size shows whether names repeat: 25 nextbots and 14 humans
    // must leave 39 entries.
    std::set<std::string> names;
    for (const auto& n : level->Nextbots) {
        ASSERT_TRUE(n.Get());
        EXPECT_EQ(n->PlayerType(), PlayerType::Nextbot);
        names.insert(n->PlayerInfo()->Name);
        // The body is expected to be the nextbot's first child, so the order of the children
        // matters.
        GameObject* body = n->GetGameObject()->Children()[0];
        EXPECT_EQ(body->Layer(), NextbotBodyLayer);
        EXPECT_EQ(body->Tag(), "Nextbot");
    }
    for (const auto& h : level->Humans) {
        ASSERT_TRUE(h.Get());
        EXPECT_EQ(h->PlayerType(), PlayerType::Human);
        EXPECT_EQ(h->Nikname(), h->PlayerInfo()->Name);
        EXPECT_EQ(h->Tag(), "Human");
        names.insert(h->PlayerInfo()->Name);
    }
    EXPECT_EQ(int(names.size()), c.nextbots + c.humans) << "every participant has its own name";
    for (const std::string& n : names) EXPECT_NE(std::find(pool.begin(), pool.end(), n), pool.end()) << n;

    const nlohmann::json summary = MatchSummaryJson();
    EXPECT_EQ(summary["nextbots"].size(), size_t(c.nextbots));
    EXPECT_EQ(summary["humans"].size(), size_t(c.humans));
    EXPECT_EQ(summary["player"]["side"], EnumName(c.playerSide));
}

INSTANTIATE_TEST_SUITE_P(EveryMapAndSide, LevelSpawnTable, testing::ValuesIn(AllSpawnCases()), CaseName);

TEST(Level, NextbotKindsTakeTheTablesHeadTailAndEntry21) {
    MatchFixture f;
    const auto& table = Configuration::Data().Nextbots();
    // Entry 21 is read directly, so the table needs at least 22 entries.
    ASSERT_GE(table.size(), 22u);
    const auto kinds = Level::NextbotKinds(table, 25);
    // The 25 kinds are the first 20 entries, the last 4 and entry 21. A table of 30 gives 0 to 19,
    // then 26 to 29, then 21. In a short table the parts overlap and kinds repeat.
    ASSERT_EQ(kinds.size(), 25u);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(kinds[i].StoreId, table[i].StoreId) << i;
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(kinds[20 + i].StoreId, table[table.size() - 4 + i].StoreId) << i;
    EXPECT_EQ(kinds[24].StoreId, table[21].StoreId);

    // The spawned nextbots carry them in that order, with their index as id.
    Level* level = f.Start(MapType::Labyrinth, PlayerType::Human);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->Nextbots.size(), 25u);
    for (size_t i = 0; i < 25; ++i) {
        EXPECT_EQ(level->Nextbots[i]->Info().StoreId, kinds[i].StoreId);
        EXPECT_EQ(level->Nextbots[i]->Id(), int(i));
    }
    // Too small a table gives nothing rather than reading past it.
    EXPECT_TRUE(Level::NextbotKinds(std::vector<NextbotInfoPreset>(21), 25).empty());
}

TEST(Level, DeathmatchPlacesNextbotsInTheirBoxAndSnapsHumansToTheMesh) {
    MatchFixture f;
    Level* level = f.Start(MapType::Deathmatch, PlayerType::Nextbot);
    ASSERT_NE(level, nullptr);
    const LevelZone& zone = level->NextbotsZone();
    ASSERT_TRUE(zone.transform.Get());
    for (const auto& n : level->Nextbots) {
        // Measured in the zone's own space, so the check also holds for a turned zone. With a size
        // of 8 a point may lie up to 4 from the centre, plus a small allowance for rounding.
        const Vector3 local = zone.transform->InverseTransformPoint(n->GetTransform()->Position());
        // Across the box (the agent then settles onto the floor below the point).
        for (int axis : {0, 2}) EXPECT_LE(std::fabs(local[axis]), zone.size[axis] * 0.5f + 1e-3f);
    }
    const int loot = 1 << NavMesh::GetAreaFromName("Loot");
    int onMesh = 0;
    for (const auto& h : level->Humans) {
        NavMeshHit hit;
        // The short reach of 0.3 makes this a test of standing on loot ground, not merely near it.
        if (NavMesh::SamplePosition(h->GetTransform()->Position(), hit, 0.3f, loot)) ++onMesh;
    }
    EXPECT_EQ(onMesh, int(level->Humans.size()));
    // The local nextbot stands at the nextbot spawn, not the player spawn (its capsule may
    // have been pushed out of a computer nextbot standing there).
    const Vector3 offset = Player::Instance()->GetTransform()->Position() - level->NextbotSpawnPoint()->Position();
    // Height is dropped, since the player's vertical position may differ from the marker's.
    EXPECT_LT(glm::length(Vector2(offset.x, offset.z)), 1.0f);
    // The two spawns must be well apart, or the check above could not tell which one was used.
    EXPECT_GT(glm::distance(level->PlayerSpawnPoint()->Position(), level->NextbotSpawnPoint()->Position()), 5.0f);
}

TEST(Level, AZoneAwayFromTheMeshYieldsItsOwnPosition) {
    MatchFixture f;
    Level* level = f.Start(MapType::Sandbox, PlayerType::Human);
    ASSERT_NE(level, nullptr);
    GameObject* far = GameObject::Create("FarZone");
    far->GetTransform()->SetPosition({5000, 300, 5000});
    const LevelZone zone{far->GetTransform(), Vector3(4)};
    // Exact equality is intended: when snapping finds no mesh, the zone's position is returned
    // unchanged.
    EXPECT_EQ(level->GetRandomPointInZone(zone, true), Vector3(5000, 300, 5000));
    const Vector3 loose = level->GetRandomPointInZone(zone, false);
    // A box of size 4 has its corners 2 * sqrt(3), about 3.46, from the centre, so 3.5 admits
    // every point of it.
    EXPECT_LE(glm::distance(loose, Vector3(5000, 300, 5000)), 3.5f) << "without snapping the first box point is taken";
    // The same holds for the navigation tool: nothing of the area near the point, the point comes back.
    const Vector3 reach = level->PlayersSpawnCenter()->Position();
    EXPECT_EQ(NavMeshTools::RandomPoint({5000, 300, 5000}, 10, "Loot"), Vector3(5000, 300, 5000));
    // The fallback must be the same with and without the optional last argument.
    EXPECT_EQ(NavMeshTools::RandomPoint({5000, 300, 5000}, 10, "Loot", &reach), Vector3(5000, 300, 5000));
    // Near the map it lands on the mesh.
    const Vector3 centre = level->PlayersSpawnCenter()->Position();
    const Vector3 p = NavMeshTools::RandomPoint(centre, level->SpawnerRadius(), "Loot");
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.3f, 1 << NavMesh::GetAreaFromName("Loot")));
}

TEST(Level, LoadingAnotherMapLeavesOneLevelAndOnePlayer) {
    MatchFixture f;
    Level* first = f.Start(MapType::Backrooms, PlayerType::Human);
    ASSERT_NE(first, nullptr);
    Level* second = f.Start(MapType::Labyrinth, PlayerType::Nextbot);
    ASSERT_NE(second, nullptr);
    // The first level may be gone by now, so its pointer is compared but not followed.
    EXPECT_NE(first, second);
    // Another step lets delayed removal finish before the objects are counted.
    f.harness.Step();
    EXPECT_EQ(FindObjectsOfType<Level>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Player>().size(), 1u);
    EXPECT_EQ(Player::Instance()->PlayerType(), PlayerType::Nextbot);
    // Both maps start with 25 nextbots, so leftovers from the first would raise this number.
    EXPECT_EQ(FindObjectsOfType<Nextbot>().size(), 25u);
}

TEST(Level, DebugKeyKillsEveryNextbot) {
    MatchFixture f;
    Level* level = f.Start(MapType::Backrooms, PlayerType::Human);
    ASSERT_NE(level, nullptr);
    Input::FeedKey(KeyCode::K, true);
    f.harness.Step();
    // The key is released again so that it does not stay held down for later tests in the same
    // process.
    Input::FeedKey(KeyCode::K, false);
    for (const auto& n : level->Nextbots) EXPECT_TRUE(n->IsDead());
    // The humans must survive, which shows that the key picks out the nextbots and does not end
    // the lives of everyone.
    for (const auto& h : level->Humans) EXPECT_FALSE(h->IsDead());
}

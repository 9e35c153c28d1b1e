/*
 * Sets up a match on a map and picks the random points where its agents appear. SetSceneData has
 * to run before the first frame, because Start leads to CreatePlayers, which reads the stored
 * spawn points, zones and game type. Awake comes earlier: it empties the agent lists and registers
 * the level with the map host and as the agents' host. CreatePlayers then branches on the selected
 * map: a mission hands over to the waves, a sandbox stops after the local player, and other maps
 * fill Nextbots and Humans from one shared name pool.
 */
#include "game/match/Level.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/match/LootShowcase.h"
#include "game/match/MissionHud.h"
#include "game/match/NextbotShowcase.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/match/LevelHost.h"
#include "game/data/ResourcesManager.h"
#include "game/tools/NavMeshTools.h"

namespace game {

using namespace engine;

void Level::SetSceneData(const SceneData& data) {
    _gameType = data.gameType;
    _experimentalHumanMoves = data.experimentalHumanMoves;
    _spectatingCamera = data.spectatingCamera;
    _spawnerRadius = data.spawnerRadius;
    _nextbotsAgentType = data.nextbotsAgentType;
    _nextbotsZone = data.nextbotsZone;
    _humansZone = data.humansZone;
    _playersSpawnCenter = data.playersSpawnCenter;
    _playerSpawn = data.playerSpawn;
    _nextbotSpawn = data.nextbotSpawn;
}

Level::SpawnCounts Level::CountsFor(GameType gameType, PlayerType side) {
    // With the local player added this makes 40 participants: 25 + 14 + 1. Deathmatch keeps that
    // total for the Human side (15 + 24 + 1) and the Nextbot side (14 + 25 + 1), where the player
    // takes a place on their own side; the default row gives 41.
    if (gameType != GameType::Deathmatch) return {25, 14};
    switch (side) {
        case PlayerType::Human: return {15, 24};
        case PlayerType::Nextbot: return {14, 25};
        default: return {15, 25};
    }
}

std::vector<NextbotInfoPreset> Level::NextbotKinds(const std::vector<NextbotInfoPreset>& table, int count) {
    // The count < 5 test must come before the cast, since a negative difference would turn into a
    // huge size_t. 22 entries is the least that makes table[21] valid.
    if (table.size() < 22 || count < 5 || size_t(count - 5) > table.size()) {
        Log::Error(Format("Nextbot table too small: {0} entries for {1} nextbots", table.size(), count));
        return {};
    }
    // The result holds exactly count entries, so callers may index it by nextbot number. For 25
    // nextbots and a 22-entry table: entries 0 to 19, then 18 to 21, then 21 again, so kinds can
    // repeat.
    std::vector<NextbotInfoPreset> kinds(table.begin(), table.begin() + (count - 5));
    kinds.insert(kinds.end(), table.end() - 4, table.end());
    kinds.push_back(table[21]);
    return kinds;
}

void Level::Awake() {
    Nextbots.clear();
    Humans.clear();
    Allies.clear();
    Cars.clear();
    if (LevelHost* host = LevelHost::Instance()) host->SetCurrentLevel(this);
    AgentsHost::Set(this);
    GetTransform()->SetLocalPositionAndRotation(Vector3(0.0f), Quaternion(1, 0, 0, 0));
    CurrentRound = 1;
    // The play-time reporter rides on this object once the analytics senders exist.
    GameObject::Create("MapTimeEvents", GetTransform());
}

void Level::OnDestroy() {
    // The HUD outlives a restarted level: nothing of this one may answer its events.
    _waves.Detach();
    AgentsHost::Clear(this);
}

void Level::Start() {
    // A map built outside a match (the map viewer, map tools) is scenery: nobody was chosen to play.
    PlayerUi* ui = PlayerUi::Instance();
    if (!ui || !ui->HasMenu()) return;
    CreatePlayers();
    NextbotShowcase::AttachIfAsked(GetGameObject());
    LootShowcase::AttachIfAsked(GetGameObject());
}

void Level::Update() {
    if (!Input::GetKeyDown(KeyCode::K)) return;
    // Iterates over a copy because AgentsRemoveNextbot erases from Nextbots, and an erase during
    // the loop would invalidate its iterators.
    const std::vector<Ref<Nextbot>> copy = Nextbots;
    for (const Ref<Nextbot>& n : copy)
        if (Nextbot* bot = n.Get()) bot->Death();
}

void Level::CreatePlayers() {
    const MatchSelection selection = CurrentSelection();
    const Configuration& config = Configuration::Data();
    if (IsMissionMap(selection.map)) {
        const auto& missions = config.MissionsSettings();
        auto it = std::find_if(missions.begin(), missions.end(),
                               [&](const MissionSettings& m) { return m.MapType == selection.map; });
        if (it == missions.end()) return Log::Failed("No mission settings for {0}", EnumName(selection.map));
        SpawnPlayer(it->PlayerType, _playerSpawn.Get());
        // Begins after SpawnPlayer because GetRandomMapPoint(true) needs a local player to test
        // reachability against, and gives only the spawn centre without one.
        _waves.Begin(*it);
        return;
    }

    const bool human = selection.side == PlayerType::Human;
    SpawnPlayer(selection.side,
                _gameType == GameType::Deathmatch && !human ? _nextbotSpawn.Get() : _playerSpawn.Get());
    if (selection.map == MapType::Sandbox || selection.map == MapType::SandboxLonegrass) return;

    // One pool serves both sides without sharing an entry: with 25 nextbots and 14 humans,
    // nextbots take 0 to 24 and humans 25 to 38, so 39 entries are needed.
    std::vector<GamePlayerInfoRef> invented = config.GetLeaderboardPlayers();
    const SpawnCounts counts = CountsFor(_gameType, selection.side);
    if (int(invented.size()) < counts.nextbots + counts.humans) {
        Log::Error(Format("Name pool too small: {0} names for {1} players", invented.size(),
                          counts.nextbots + counts.humans));
        return;
    }
    const std::vector<NextbotInfoPreset> kinds = NextbotKinds(config.Nextbots(), counts.nextbots);
    if (kinds.empty()) return;
    const bool normal = _gameType == GameType::Normal;
    for (int i = 0; i < counts.nextbots; ++i) {
        // Normal maps scatter both sides around the spawn centre; other types use each side's
        // zone. Only the humans' zone points are snapped to the navigation mesh here.
        const Vector3 point = normal ? GetRandomMapPoint(false) : GetRandomPointInZone(_nextbotsZone, false);
        Nextbot* bot = SpawnNextbot(kinds[size_t(i)], point, i);
        // A failed spawn ends the set-up: agents already listed stay, and no computer humans
        // follow.
        if (!bot) return;
        bot->SetPlayerType(PlayerType::Nextbot);
        bot->SetPlayerInfo(invented[size_t(i)]);
        Nextbots.emplace_back(bot);
    }
    for (int j = 0; j < counts.humans; ++j) {
        const Vector3 point = normal ? GetRandomMapPoint(false) : GetRandomPointInZone(_humansZone, true);
        Human* h = SpawnHuman(point);
        if (!h) return;
        const GamePlayerInfoRef& info = invented[size_t(counts.nextbots + j)];
        h->SetPlayerType(PlayerType::Human);
        h->SetPlayerInfo(info);
        h->SetNikname(info->Name, info->Color);
        Humans.emplace_back(h);
    }
    // Developer view (FLATFACE_ARMED_HUMANS=1): the computer humans start 5 to 15 m ahead of the
    // player's spawn and, once the round runs, each has jetpack fuel and one of the four weapons,
    // as if it had walked over the pickups.
    if (const char* armed = std::getenv("FLATFACE_ARMED_HUMANS"); armed && std::string(armed) == "1") {
        if (Transform* spawn = _playerSpawn.Get())
            for (const Ref<Human>& h : Humans)
                if (h) h->ForceMoveToPoint(NavMeshTools::RandomPoint(spawn->Position() + spawn->Forward() * 10.0f,
                                                                     5.0f, "Loot"));
        StartRoutine(ArmHumansWhenPlaying());
    }
}

Routine Level::ArmHumansWhenPlaying() {
    co_await Until([] { return CurrentGameStatus() == StatusOfGame::Game; });
    for (size_t j = 0; j < Humans.size(); ++j)
        if (Human* h = Humans[j].Get(); h && !h->IsDead()) {
            h->PickUpLoot(LootType::Jump);
            // Cycles through the values 1 to 4 by list position: human 0 gets 1, human 3 gets 4,
            // human 4 gets 1 again. Dead humans are skipped but still use up their turn.
            h->PickUpLoot(LootType(1 + int(j % 4)));
        }
}

void Level::SpawnPlayer(PlayerType player, Transform* spawnPoint) {
    if (Player* old = Player::Instance()) {
        // Detach now so the new player is the only one found from this frame on.
        old->GetGameObject()->SetActive(false);
        old->GetTransform()->SetParent(nullptr);
        Destroy(old->GetGameObject());
    }
    const Vector3 position = spawnPoint ? spawnPoint->Position() : GetTransform()->Position();
    const Quaternion rotation = spawnPoint ? spawnPoint->Rotation() : GetTransform()->Rotation();
    Resources::Instantiate(Format("Prefabs/Players/Player_{0}", EnumName(player)), GetTransform(), position, rotation);
}

Nextbot* Level::SpawnNextbot(const NextbotInfoPreset& infoPreset, const Vector3& point, int id) {
    GameObject* object = Resources::Instantiate("Prefabs/Players/Nextbot", GetTransform(), point);
    Nextbot* bot = object ? object->GetComponent<Nextbot>() : nullptr;
    if (bot) bot->Set(infoPreset, point, id, false);
    return bot;
}

Human* Level::SpawnHuman(const Vector3& point) {
    GameObject* object = Resources::Instantiate("Prefabs/Players/Human", GetTransform());
    Human* h = object ? object->GetComponent<Human>() : nullptr;
    if (h) h->ForceMoveToPoint(point);
    return h;
}

Vector3 Level::GetRandomMapPoint(bool isMission) const {
    const Transform* centre = _playersSpawnCenter.Get();
    const Vector3 origin = centre ? centre->Position() : GetTransform()->Position();
    if (!isMission) return NavMeshTools::RandomPoint(origin, _spawnerRadius, "Loot");
    // A mission point must be reachable from the local player.
    const Player* player = Player::Instance();
    if (!player) return origin;
    const Vector3 target = player->GetTransform()->Position();
    // Passing the target restricts the search to points with a complete path to the player.
    return NavMeshTools::RandomPoint(origin, _spawnerRadius, "Loot", &target);
}

Vector3 Level::GetRandomPointInZone(const LevelZone& zone, bool useHit) const {
    const Transform* t = zone.transform.Get();
    if (!t) return GetTransform()->Position();
    const int lootArea = NavMesh::GetAreaFromName("Loot");
    // The size is a full extent, so a side of 10 gives local offsets from -5 to 5; TransformPoint
    // then applies the zone's placement and rotation.
    const Vector3 half = zone.size * 0.5f;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Vector3 local{Random::Range(-half.x, half.x), Random::Range(-half.y, half.y),
                            Random::Range(-half.z, half.z)};
        const Vector3 world = t->TransformPoint(local);
        // Without snapping the first sample is returned, so the 20 attempts matter only with
        // useHit.
        if (!useHit) return world;
        NavMeshHit hit;
        // The sign test guards the shift: an unknown area gives a negative index, every attempt
        // then fails and the zone's position is returned. Index 3 would give the mask 8.
        if (lootArea >= 0 && NavMesh::SamplePosition(world, hit, 3.0f, 1 << lootArea)) return hit.position;
    }
    return t->Position();
}

void Level::ShowSpectatingCamera(bool show) {
    if (GameObject* cam = _spectatingCamera.Get()) cam->SetActive(show);
}

}  // namespace game

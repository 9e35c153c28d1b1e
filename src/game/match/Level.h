#pragma once
/// The match controller at the root of every map: the map's scene data (what
/// the map builder sets up), and the match set-up: on creation it registers as
/// the map host's CurrentLevel, on its first frame it spawns the local player
/// of the chosen side and fills the map with computer nextbots and humans
/// (ordinary maps), leaves it empty (sandbox maps) or starts the first wave
/// (mission maps). It owns the agents it spawns (they are its children) and the
/// random-point functions the respawns, the loot and the agents use.
#include <vector>

#include "engine/core/Core.h"
#include "game/agents/AgentsHost.h"
#include "game/data/Configuration.h"
#include "game/maps/MapKinds.h"
#include "game/match/MissionWaves.h"
#include "game/match/RoundBook.h"
#include "game/match/RoundRecord.h"
#include "game/match/SandboxSpawner.h"

namespace game {

class Nextbot;
class Human;

/// A box volume in the scene: the transform places and turns it, `size` is
/// its full extent in the transform's local axes (metres).
struct LevelZone {
    engine::Ref<engine::Transform> transform;
    engine::Vector3 size{0};
};

class Level : public engine::Component, public AgentsHost {
public:
    using GameType = game::GameType;

    /// Everything a map resource sets on its level when it is built.
    struct SceneData {
        GameType gameType = GameType::Normal;
        bool experimentalHumanMoves = false;
        engine::Ref<engine::GameObject> spectatingCamera;
        float spawnerRadius = 40.0f;
        int nextbotsAgentType = 0;
        LevelZone nextbotsZone;
        LevelZone humansZone;
        engine::Ref<engine::Transform> playersSpawnCenter;
        engine::Ref<engine::Transform> playerSpawn;
        engine::Ref<engine::Transform> nextbotSpawn;
    };

    /// Applies the map's scene data (the map builder calls it while building).
    void SetSceneData(const SceneData& data);

    /// Kind of match played on this map.
    GameType CurrentGameType() const { return _gameType; }
    /// Where the local player is placed (human side in deathmatch); may be empty.
    engine::Transform* PlayerSpawnPoint() const { return _playerSpawn.Get(); }
    /// Where a non-human local player is placed in deathmatch; may be empty.
    engine::Transform* NextbotSpawnPoint() const { return _nextbotSpawn.Get(); }
    /// Radius (metres) of the random-point search around the spawn centre.
    float SpawnerRadius() const { return _spawnerRadius; }
    /// Index of the navigation agent type nextbots use on this map.
    int NextbotsAgentType() const { return _nextbotsAgentType; }
    /// The map has several floors: agents add height checks.
    bool ExperimentalHumanMoves() const { return _experimentalHumanMoves; }

    /// Overview camera object shown while spectating; may be empty.
    engine::GameObject* SpectatingCamera() const { return _spectatingCamera.Get(); }
    /// Centre of the random-point search; may be empty.
    engine::Transform* PlayersSpawnCenter() const { return _playersSpawnCenter.Get(); }
    const LevelZone& NextbotsZone() const { return _nextbotsZone; }
    const LevelZone& HumansZone() const { return _humansZone; }

    // ---- Match set-up ----------------------------------------------------------------------

    /// Agent lists. Agents of ordinary maps stay listed for the whole match, dead or alive.
    std::vector<engine::Ref<Nextbot>> Nextbots;
    std::vector<engine::Ref<Human>> Humans;
    /// Cars and building pieces spawned in the sandbox.
    std::vector<engine::Ref<engine::GameObject>> Cars;
    /// Allies spawned in the sandbox (their objects; the allies' class comes with them).
    std::vector<engine::Ref<engine::GameObject>> Allies;
    /// Round number: 1 when the level is created, advanced by the round-end window.
    int CurrentRound = 1;

    /// How many computer nextbots and humans a match holds.
    struct SpawnCounts {
        int nextbots = 0;
        int humans = 0;
    };
    /// The spawn table: Normal (and Sandbox on a map that is not a sandbox map) 25 / 14;
    /// Deathmatch: Human side 15 / 24, Nextbot 14 / 25, SuperTitan 15 / 25.
    static SpawnCounts CountsFor(GameType gameType, PlayerType side);
    /// The kinds of `count` nextbots: the table's first count - 5 entries, its last 4, then
    /// entry 21. Needs a table of at least 22 entries and count >= 5 (else: one log line, empty).
    static std::vector<NextbotInfoPreset> NextbotKinds(const std::vector<NextbotInfoPreset>& table, int count);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Spawns the player of the menu's side and the computer participants (the first frame).
    void CreatePlayers();
    /// Replaces the local player with "Prefabs/Players/Player_{side}" at the point's position
    /// and rotation, under the level. A missing point places it at the level's origin.
    void SpawnPlayer(PlayerType player, engine::Transform* spawnPoint);
    /// Creates "Prefabs/Players/Nextbot" under the level and dresses it (not listed).
    Nextbot* SpawnNextbot(const NextbotInfoPreset& infoPreset, const engine::Vector3& point, int id);
    /// Creates "Prefabs/Players/Human" under the level at `point` (not listed).
    Human* SpawnHuman(const engine::Vector3& point);

    // ---- Sandbox spawner -------------------------------------------------------------------
    /// What the spawner window of a sandbox map creates, listed here.
    SandboxSpawner& Sandbox() { return _sandbox; }
    /// Removes what the spawner put on the map: every nextbot, car and ally, emptying their
    /// lists. Building pieces stay (and stay listed). Whoever drives a car leaves it first.
    void ClearSandboxMap();

    /// A navigation point of the area "Loot" near the spawn centre (with `isMission`, one with
    /// a complete path to the local player); the centre itself when none is found.
    engine::Vector3 GetRandomMapPoint(bool isMission) const;
    /// A random point of the zone box (with `useHit` snapped to the "Loot" area within 3 m;
    /// 20 attempts, then the zone's own position).
    engine::Vector3 GetRandomPointInZone(const LevelZone& zone, bool useHit) const;
    engine::Vector3 GetRandomPointInHumansZone() const { return GetRandomPointInZone(_humansZone, true); }
    engine::Vector3 GetRandomPointInNextbotsZone() const { return GetRandomPointInZone(_nextbotsZone, false); }
    /// Shows or hides the overview camera when the map has one.
    void ShowSpectatingCamera(bool show);
    // ---- Mission waves (mission maps) -------------------------------------------------------
    /// The waves of a mission map (idle elsewhere).
    MissionWaves& Waves() { return _waves; }
    const MissionWaves& Waves() const { return _waves; }

    /// Brings a dead nextbot back after the respawn delay: 100 health, a random map point
    /// (a point of the nextbot zone off Normal), reactivated and moving again.
    void RespawnNextbot(Nextbot* nextbot);
    /// Seconds a dead agent waits before it comes back: the configured respawn time, 0 on
    /// the map Deathmatch.
    static float RespawnDelay();
    /// A dead computer human of an ordinary map comes back: after 1 s (the body is seen
    /// falling) its object is deactivated, after the respawn delay it returns with 100
    /// health at a new point, with its name and score, and moves again.
    void RespawnHuman(Human& human);

    // ---- Rounds ----------------------------------------------------------------------------
    /// The round bookkeeping: head counts, kill totals, the winner and the finished rounds.
    RoundBook& Book() { return _book; }
    const RoundBook& Book() const { return _book; }

    // ---- AgentsHost: what the computer participants ask of the match ------------------------
    StatusOfGame AgentsGameStatus() const override;
    GameType AgentsGameType() const override { return _gameType; }
    bool AgentsExperimentalHumanMoves() const override { return _experimentalHumanMoves; }
    engine::Vector3 AgentsRandomMapPoint(bool isMission) const override { return GetRandomMapPoint(isMission); }
    IPlayer* AgentsLocalPlayer() const override;
    bool AgentsWallVisionOn() const override;
    void AgentsRespawnHuman(Human& human) override { RespawnHuman(human); }
    void AgentsHideBody(engine::GameObject& body) override;
    void AgentsScoreChanged(IPlayer& scorer) override;
    void AgentsQuestEvent(QuestType kind, const std::any& value) override;
    void AgentsHumanDeathSound(engine::AudioSource* source) override;
    void AgentsDeathmatchScoreChanged() override;
    const std::vector<engine::Ref<Nextbot>>& AgentsNextbots() const override { return Nextbots; }
    const std::vector<engine::Ref<Human>>& AgentsHumans() const override { return Humans; }
    const std::vector<engine::Ref<engine::GameObject>>& AgentsAllies() const override { return Allies; }
    int AgentsNextbotsAgentType() const override { return _nextbotsAgentType; }
    engine::Transform* AgentsMapRoot() const override;
    engine::Transform* AgentsSpawnPoint(PlayerType side) const override;
    void AgentsRespawnNextbot(Nextbot& nextbot) override { RespawnNextbot(&nextbot); }
    void AgentsEnemyDown() override { _waves.OnEnemyDead(); }
    void AgentsRemoveNextbot(Nextbot& nextbot) override;
    void AgentsRemoveAlly(engine::GameObject* ally) override;
    void AgentsStartRoutine(engine::Routine routine) override { StartRoutine(std::move(routine)); }

private:
    engine::Routine RespawnNextbotRoutine(engine::Ref<Nextbot> nextbot);
    engine::Routine RespawnHumanRoutine(engine::Ref<Human> human);
    engine::Routine HideBodyRoutine(engine::Ref<engine::GameObject> body);
    /// Developer view: pickups for every human once the round runs.
    engine::Routine ArmHumansWhenPlaying();
    SandboxSpawner _sandbox{*this};
    MissionWaves _waves{*this};
    RoundBook _book{*this};

    /// Scene data
    GameType _gameType = GameType::Normal;
    bool _experimentalHumanMoves = false;
    engine::Ref<engine::GameObject> _spectatingCamera;
    float _spawnerRadius = 40.0f;
    int _nextbotsAgentType = 0;
    LevelZone _nextbotsZone;
    LevelZone _humansZone;
    engine::Ref<engine::Transform> _playersSpawnCenter;
    engine::Ref<engine::Transform> _playerSpawn;
    engine::Ref<engine::Transform> _nextbotSpawn;
};

}  // namespace game

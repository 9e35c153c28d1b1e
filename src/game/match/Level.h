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
    /// Waves of a mission map (0 elsewhere).
    int WavesCount = 0;
    /// Waves survived so far on a mission map.
    int SurvivedWaves() const { return _waveIndex; }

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
    /// Prepares wave `_waveIndex` (spawns a counted wave, starts a timed wave's spawner) or,
    /// after the last wave, hides the wave bar and opens the mission-complete window.
    void SetupMissionWave();
    /// Creates the toilet "ToiletNextbot_{StoreId}" under the level, dressed by the preset,
    /// with fresh player info; with `canFollowPlayer` it starts chasing at once.
    Nextbot* SpawnMissionToilet(const NextbotInfoPreset& infoPreset, const engine::Vector3& point, int id,
                                bool canFollowPlayer, bool playMusic);
    /// A timed wave's start: its clock runs, its nextbots move.
    void OnStartTimerEnd();
    /// "Wave {0}" (clock kept) and every nextbot of the wave starts moving.
    void StartFollowPlayer();
    /// The first counted wave's start: "Wave {0}" without the clock, the nextbots move.
    void StartFollowPlayerAndHideTimer();
    /// The local player gave up the attempt (Restart after a death): the waves stop,
    /// the mission is lost. Only a running mission can be lost.
    void MissionFailed();
    /// The local player came back by video after a death: the same attempt goes on.
    void MissionContinued() { MissionContinues += 1; }
    /// How the mission stands.
    enum class MissionOutcome { None, Running, Complete, Failed };
    MissionOutcome CurrentMissionOutcome() const { return _missionOutcome; }
    /// Waves started so far (1 once the first wave is prepared).
    int WavesReached() const { return _wavesReached; }
    /// Current wave's figures: kills needed (-1: a timed wave shows no limit).
    int WaveMaxEnemies() const { return _waveMaxEnemies; }
    /// The current wave ends by its clock, not by its kills.
    bool CurrentWaveTimed() const { return _waveTimed; }
    /// Missions lost in this run of the game (a restart makes a new level), and the most
    /// waves any attempt reached.
    static inline int MissionFails = 0;
    /// Deaths on missions that the player carried on from (Continue) in this run.
    static inline int MissionContinues = 0;
    static inline int BestWavesReached = 0;
    /// Every wave played in this run of the game, attempt after attempt, in order.
    static inline std::vector<WavePlay> WaveLog;
    /// The log's entry of the wave now running with the figures brought up to now.
    std::vector<WavePlay> WaveLogNow() const;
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

    /// Participants alive now: computer humans and nextbots of the lists that are not dead
    /// (inactive ones count), plus the local player on its side when it is alive.
    struct LivingCounts {
        int humans = 0;
        int nextbots = 0;
    };
    LivingCounts CountLiving() const;
    /// The winner of the round that just ended. Deathmatch: the side with more living
    /// computer participants (humans win ties). Elsewhere: the side whose participants,
    /// the local player included, scored more kills this round (nextbots win ties).
    RoundWinner DecideRoundWinner() const;
    /// Each side's kills this round: the round scores of its participants, the local player
    /// on its side included (a super titan counts for neither).
    struct SideScores {
        int humans = 0;
        int nextbots = 0;
    };
    SideScores CountSideScores() const;
    /// A round ended now for `reason` after `durationS` seconds: records it with its winner
    /// and the sides' scores (before the next round sets them back to 0).
    const RoundRecord& RecordRoundEnd(RoundEndReason reason, float durationS);
    /// Every finished round of this match, in order.
    std::vector<RoundRecord> Rounds;

    /// A mission enemy died: counts it for the current wave and updates the kill counter
    /// and, in a counted wave, the wave's bar segment.
    void OnEnemyDead();
    /// Kills counted in the current wave so far.
    int WaveKilledEnemies() const { return _waveKilledEnemies; }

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
    void AgentsEnemyDown() override { OnEnemyDead(); }
    void AgentsRemoveNextbot(Nextbot& nextbot) override;
    void AgentsRemoveAlly(engine::GameObject* ally) override;
    void AgentsStartRoutine(engine::Routine routine) override { StartRoutine(std::move(routine)); }

private:
    engine::Routine RespawnNextbotRoutine(engine::Ref<Nextbot> nextbot);
    engine::Routine RespawnHumanRoutine(engine::Ref<Human> human);
    engine::Routine HideBodyRoutine(engine::Ref<engine::GameObject> body);
    /// Developer view: pickups for every human once the round runs.
    engine::Routine ArmHumansWhenPlaying();
    /// A timed wave keeps `Count` nextbots alive until it is stopped.
    engine::Routine SpawnMissionNextBots(MissionWave wave);
    /// A counted wave is over when none of its nextbots lives.
    engine::Routine WaitWaveClear();
    /// A mission nextbot of the wave: spawned at a wave point, given invented player
    /// `infoIndex`, configured for the mission and listed.
    Nextbot* SpawnWaveNextbot(const MissionSettings& mission, const MissionWave& wave,
                              const MissionNextbotInfo& variant, int infoIndex);
    /// The settings of the selected mission map (nullptr elsewhere).
    const MissionSettings* CurrentMission() const;
    /// The wave ends: passed on the bar, the next one prepared.
    void NextWave();
    void StopWaveRoutines();
    /// Closes the log's entry of the running wave with `result`.
    void EndWavePlay(const char* result);

    SandboxSpawner _sandbox{*this};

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

    /// Mission state
    int _waveIndex = 0;
    int _waveKilledEnemies = 0;
    int _waveMaxEnemies = -1;
    bool _canFollowPlayer = false;
    bool _waveTimed = false;
    engine::RoutineHandle _spawnMissionNextBots;
    engine::RoutineHandle _waitWaveClear;
    engine::EventToken _roundStartToken = 0;
    std::vector<GamePlayerInfoRef> _wavePlayers;
    MissionOutcome _missionOutcome = MissionOutcome::None;
    int _wavesReached = 0;
    double _missionStartedAt = 0.0;
};

}  // namespace game

#pragma once
/// The waves of a mission map, run on the level that owns them: each wave of the map's
/// mission settings is prepared in turn (a counted wave spawns its nextbots at once and ends
/// when none of them lives; a timed wave keeps its population topped up until its clock runs
/// out), the wave bar and counters follow, and the mission ends complete or failed. The
/// wave's nextbots are listed on the level and its routines run on the level.
#include <vector>

#include "engine/core/Core.h"
#include "game/data/Configuration.h"
#include "game/match/RoundRecord.h"

namespace game {

class Level;
class Nextbot;

class MissionWaves {
public:
    explicit MissionWaves(Level& level) : _level(level) {}
    MissionWaves(const MissionWaves&) = delete;
    MissionWaves& operator=(const MissionWaves&) = delete;

    /// Starts the mission: the wave bar of its waves is drawn and the first wave prepared.
    void Begin(const MissionSettings& mission);
    /// The level goes: nothing of these waves may answer the HUD's events any more.
    void Detach();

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
    /// A mission enemy died: counts it for the current wave and updates the kill counter
    /// and, in a counted wave, the wave's bar segment.
    void OnEnemyDead();

    /// How the mission stands.
    enum class MissionOutcome { None, Running, Complete, Failed };
    MissionOutcome CurrentMissionOutcome() const { return _missionOutcome; }
    /// Waves of the mission (0 off mission maps).
    int WavesCount() const { return _wavesCount; }
    /// Waves survived so far.
    int SurvivedWaves() const { return _waveIndex; }
    /// Waves started so far (1 once the first wave is prepared).
    int WavesReached() const { return _wavesReached; }
    /// Current wave's figures: kills needed (-1: a timed wave shows no limit).
    int WaveMaxEnemies() const { return _waveMaxEnemies; }
    /// Kills counted in the current wave so far.
    int WaveKilledEnemies() const { return _waveKilledEnemies; }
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

private:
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

    Level& _level;
    int _wavesCount = 0;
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

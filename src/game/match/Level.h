#pragma once
/// The match controller at the root of every map. For now it carries the
/// map's scene data (what the map builder sets up); spawning and the match
/// flow build on it.
#include "engine/core/Core.h"
#include "game/match/MapKinds.h"

namespace game {

/// A box volume in the scene: the transform places and turns it, `size` is
/// its full extent in the transform's local axes (metres).
struct LevelZone {
    engine::Ref<engine::Transform> transform;
    engine::Vector3 size{0};
};

class Level : public engine::Component {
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

private:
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

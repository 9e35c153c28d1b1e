#include "game/match/Level.h"

namespace game {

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

}  // namespace game

/*
 * Stores the host's current level and looks it up, giving null without a host.
 */
#include "game/match/LevelHost.h"

#include "game/match/Level.h"

namespace game {

void LevelHost::SetCurrentLevel(Level* level) { _currentLevel.Reset(level); }

Level* LevelNow() {
    LevelHost* host = LevelHost::Instance();
    return host ? host->CurrentLevel() : nullptr;
}

}  // namespace game

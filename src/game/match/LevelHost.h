#pragma once
/// Where the loaded map's level is found. The map host above the match is a
/// LevelHost (a scene singleton); a level registers itself with it when it is
/// created, and the host clears it when the map goes. LevelNow() is the one way
/// the match and the windows find the level.
#include "engine/core/Core.h"

namespace game {

class Level;

class LevelHost : public engine::Singleton<LevelHost> {
public:
    /// The match controller of the loaded map (empty when none).
    Level* CurrentLevel() const { return _currentLevel.Get(); }
    /// The level sets itself here when it is created; null clears it.
    void SetCurrentLevel(Level* level);

private:
    engine::Ref<Level> _currentLevel;
};

/// The level of the loaded map, or nullptr (no map loaded, or no host in the scene).
Level* LevelNow();

}  // namespace game

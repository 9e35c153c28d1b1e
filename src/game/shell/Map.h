#pragma once
/// The map host: creates at most one map (with its `Level`) at a time, shows
/// the lobby scenery behind the menus, and opens the main menu on its first
/// frame. A scene singleton.
#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

class Level;

class Map : public engine::Singleton<Map> {
public:
    /// Destroys the current level's object if there is one, then creates the
    /// resource "Maps/Map_{name of map}" under the map host. The new level
    /// registers itself as CurrentLevel. A missing map resource is an error
    /// (logged; no fallback map). Returns the map object or nullptr.
    engine::GameObject* LoadMap(MapType map);
    /// Destroys the current level's object, if any.
    void DestroyMap();
    /// Shows or hides the lobby scenery.
    void ShowLobby(bool active);

    /// The match controller of the loaded map (empty when none).
    Level* CurrentLevel() const { return _currentLevel.Get(); }
    /// The level sets itself here when it is created.
    void SetCurrentLevel(Level* level);

    /// The lobby scenery object (scene data).
    void SetLobbyObject(engine::GameObject* lobby) { _lobbyObject.Reset(lobby); }
    engine::GameObject* LobbyObject() const { return _lobbyObject.Get(); }

    void Start() override;

private:
    engine::Ref<engine::GameObject> _lobbyObject;
    engine::Ref<Level> _currentLevel;
    engine::Ref<engine::GameObject> _mapObject;
};

}  // namespace game

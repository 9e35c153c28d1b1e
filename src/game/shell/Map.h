#pragma once
/// The map host: creates at most one map (with its `Level`) at a time, shows
/// the lobby scenery behind the menus, and opens the main menu on its first
/// frame. A scene singleton; it is the match's LevelHost, where the level of the
/// loaded map is found.
#include "engine/core/Core.h"
#include "game/data/Enums.h"
#include "game/match/LevelHost.h"

namespace game {

class Map : public LevelHost {
public:
    /// The scene's map host (LevelHost's singleton), or nullptr.
    static Map* Instance() { return dynamic_cast<Map*>(LevelHost::Instance()); }

    /// Destroys the current level's object if there is one, then creates the
    /// resource "Maps/Map_{name of map}" under the map host. The new level
    /// registers itself as CurrentLevel. A missing map resource is an error
    /// (logged; no fallback map). Returns the map object or nullptr.
    engine::GameObject* LoadMap(MapType map);
    /// Destroys the current level's object, if any.
    void DestroyMap();
    /// Shows or hides the lobby scenery.
    void ShowLobby(bool active);

    /// The lobby scenery object (scene data).
    void SetLobbyObject(engine::GameObject* lobby) { _lobbyObject.Reset(lobby); }
    engine::GameObject* LobbyObject() const { return _lobbyObject.Get(); }

    void Start() override;

private:
    engine::Ref<engine::GameObject> _lobbyObject;
    engine::Ref<engine::GameObject> _mapObject;
};

}  // namespace game

#include "game/shell/Map.h"

#include "engine/resources/Resources.h"
#include "game/match/Level.h"
#include "game/services/MapTimeEvents.h"
#include "game/ui/Interface.h"
#include "game/ui/MatchStart.h"
#include "game/shell/MusicBed.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

using namespace engine;

GameObject* Map::LoadMap(MapType map) {
    DestroyMap();
    const std::string path = Format("Maps/Map_{0}", EnumName(map));
    if (!Resources::HasTemplate(path)) return Log::Fail(nullptr, "Map resource is missing: {0}", path);
    GameObject* object = Resources::Instantiate(path, GetTransform());
    _mapObject.Reset(object);
    if (object) object->AddComponent<MapTimeEvents>()->map = map;
    if (MusicBed* music = MusicBed::Instance()) music->Play(MusicBed::MapClip(map));
    return object;
}

void Map::DestroyMap() {
    // The level's object is the map's root; destroying it ends the match.
    GameObject* doomed = nullptr;
    if (Level* level = CurrentLevel()) doomed = level->GetGameObject();
    else doomed = _mapObject.Get();
    if (doomed) {
        // Detach now so a map loaded in the same frame is the only one under the host.
        doomed->SetActive(false);
        doomed->GetTransform()->SetParent(nullptr);
        Destroy(doomed);
    }
    SetCurrentLevel(nullptr);
    _mapObject.Reset();
}

void Map::ShowLobby(bool active) {
    if (GameObject* lobby = _lobbyObject.Get()) lobby->SetActive(active);
    if (active)
        if (MusicBed* music = MusicBed::Instance()) music->Play(MusicBed::MenuClip());
}

void ShowLobby(bool active) {
    if (Map* map = Map::Instance()) map->ShowLobby(active);
}

void Map::Start() {
    // The menu opens at launch, unless a match was started before the first frame.
    if (_mapObject) return;
    Interface* ui = Interface::Instance();
    if (ui && ui->Windows().Menu) ui->Windows().Menu->Show();
}

}  // namespace game

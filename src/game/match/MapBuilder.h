#pragma once
/// Turns a MapLayout into the map's object tree:
///   Map_<Map>            Level (scene data)
///     Geometry           one MeshRenderer per material (few draw calls)
///     Roofs              roofs and ceilings, drawn the same way (hidden from above)
///     Colliders/<Surface>  static boxes tagged "Concrete", "Metal", "Dirt", "Blood"
///     Props              the shooting props ("Prefabs/Props/<kind>", when registered)
///     KillVolume         trigger under every floor carrying BottomPlayersKiller
///     NoLoot             triggers on layer 21: no pickups there
///     PlayerSpawn, NextbotSpawn, PlayersSpawnCenter, HumansZone, NextbotsZone
///     LootManager        the centre of the loot search
///     SpectatingCamera   the overview camera (inactive until spectating)
/// and registers the templates "Maps/Map_<Map>" (every map but None) and "Maps/Lobby".
#include "engine/core/Core.h"
#include "game/maps/MapLayout.h"

namespace game {

/// Physics layer of the volumes where pickups must not be placed.
inline constexpr int NoLootLayer = 21;

/// Builds the layout's tree under `parent` inside a build scope and returns its
/// root (which carries the Level). Applies nothing global: see ApplyMapLighting.
engine::GameObject* BuildMap(const MapLayout& layout, engine::Transform* parent = nullptr);

/// Builds the lobby stage: its geometry, two nextbot faces, a camera and its
/// StageLighting (the lobby's light comes back each time the stage is shown).
engine::GameObject* BuildLobby(engine::Transform* parent = nullptr);

/// Sets the scene's light, ambient, fog and sky from a map's lighting.
void ApplyMapLighting(const MapLighting& lighting);

/// Applies `lighting` each time its object is enabled: a match's map sets the
/// scene's light when it loads, so the stage puts its own back when it returns.
class StageLighting : public engine::Component {
public:
    MapLighting lighting;
    void OnEnable() override { ApplyMapLighting(lighting); }
};

/// Registers "Maps/Map_<Map>" for every playable map and "Maps/Lobby" with the
/// resource templates. Building a map template also applies its lighting.
void RegisterMapTemplates();

}  // namespace game

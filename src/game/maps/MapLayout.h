#pragma once
/// A map as plain data: oriented boxes (floors, walls, ramps, stair steps,
/// props) with a surface, a material and a navigation area; spawn points,
/// zones, volumes where pickups must not be placed; lighting, fog and sky; the
/// navigation agents the map uses. Layouts are made by code (MapLayouts.h) and
/// turned into scene objects by MapBuilder and into pictures and navigation
/// meshes by the content generator. Units are metres and degrees.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/maps/MapKinds.h"

namespace game {

/// What a collider is made of; the collider's tag carries the name.
enum class Surface : uint8_t { Concrete, Metal, Dirt, Blood };
/// The tag string of a surface ("Concrete", "Metal", "Dirt", "Blood").
const char* SurfaceTag(Surface s);

/// Navigation area of the triangles of a box.
enum class NavArea : uint8_t {
    Loot,         ///< walkable; pickups and spawns may go here
    Walkable,     ///< walkable, no pickups or spawns
    NotWalkable,  ///< blocks, never carries the mesh (roofs out of reach, props)
    None,         ///< not fed to navigation at all (decoration above heads)
};

/// A drawing material: the texture path and a tint multiplied into it.
struct MapMaterial {
    std::string name;      ///< key used by boxes, e.g. "Floor"
    std::string texture;   ///< resource path "Textures/<Group>/<Name>"
    engine::Color tint = engine::Color::White();
    float uvScale = 0.25f;  ///< texture repeats per metre
    bool emissive = false;  ///< lamps: drawn unlit
};

/// An oriented box; rotation is Euler degrees (applied Z, X, Y).
struct MapBox {
    engine::Vector3 center{0};
    engine::Vector3 size{1};
    engine::Vector3 euler{0};
    uint16_t material = 0;  ///< index into MapLayout::materials
    Surface surface = Surface::Concrete;
    NavArea area = NavArea::Loot;
    bool collider = true;   ///< false: drawn only (light panels, decals)
    bool visible = true;    ///< false: invisible blocker
    bool roof = false;      ///< a ceiling or roof: left out of views from above
};

/// A spawn point with a heading (yaw degrees about +Y).
struct MapPoint {
    engine::Vector3 position{0};
    float yaw = 0.0f;
};

/// An axis-aligned box volume (centre and full size), optionally turned by yaw.
struct MapVolume {
    engine::Vector3 center{0};
    engine::Vector3 size{1};
    float yaw = 0.0f;
};

/// Settings of one navigation agent type; the index in MapLayout::agents is the
/// agent type id that Level::NextbotsAgentType refers to.
struct MapAgent {
    std::string name;     ///< "Human", "Nextbot", "Giant"
    float radius = 0.4f;  ///< metres
    float height = 1.8f;
    float maxClimb = 0.45f;  ///< tallest step
    float maxSlope = 45.0f;  ///< degrees
};

/// A prop the weapons react on (built from the template "Prefabs/Props/<kind>").
enum class PropKind : uint8_t { Target, ExplosiveBarrel, GasTank };
/// The template path of a prop kind.
const char* PropTemplate(PropKind kind);

/// A movable prop standing at `position` (its foot), turned by `yaw` degrees.
struct MapProp {
    PropKind kind = PropKind::Target;
    engine::Vector3 position{0};
    float yaw = 0.0f;
};

/// Light, fog and sky of a map.
struct MapLighting {
    engine::Vector3 sunDirection{-0.4f, -1.0f, 0.3f};  ///< direction the light travels
    engine::Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.0f;
    engine::Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
    engine::Color skyTop{0.35f, 0.55f, 0.9f, 1.0f};
    engine::Color skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
    engine::Color fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    float fogStart = 60.0f;  ///< metres; fog is linear from start to end
    float fogEnd = 220.0f;
};

struct MapLayout {
    MapType type = MapType::None;
    std::string title;  ///< the name shown to players
    GameType gameType = GameType::Normal;
    bool experimentalHumanMoves = false;  ///< several floors

    std::vector<MapMaterial> materials;
    std::vector<MapBox> boxes;
    /// Shooting props (movable; not part of the navigation mesh).
    std::vector<MapProp> props;
    std::vector<MapVolume> noLootVolumes;  ///< physics layer 21: no pickups here
    /// Floor inside these (axis-aligned) volumes is plain "Walkable" on the
    /// navigation mesh: no pickups or random spawns there (spawn pads).
    std::vector<MapVolume> walkableVolumes;

    MapPoint playerSpawn;
    MapPoint nextbotSpawn;
    engine::Vector3 playersSpawnCenter{0};
    float spawnerRadius = 40.0f;
    engine::Vector3 lootManagerPosition{0};
    MapVolume humansZone;
    MapVolume nextbotsZone;
    MapPoint spectatingCamera;        ///< position and yaw
    float spectatingPitch = 45.0f;    ///< degrees down

    std::vector<MapAgent> agents;  ///< navigation meshes are baked for each
    int nextbotsAgentType = 1;
    MapLighting lighting;

    /// Index of the material named `name`, or -1.
    int FindMaterial(const std::string& name) const;
    /// World bounds of every box.
    void Bounds(engine::Vector3& min, engine::Vector3& max) const;
    /// A stable 64-bit digest of everything navigation depends on (boxes,
    /// areas, agents); stored in a baked navigation mesh to tell it is current.
    uint64_t NavDigest() const;
};

/// The kill volume under a layout: a box whose top lies `depth` metres below
/// the lowest box and that reaches `margin` metres beyond the sides.
MapVolume KillVolumeFor(const MapLayout& layout, float depth = 8.0f, float margin = 60.0f);

}  // namespace game

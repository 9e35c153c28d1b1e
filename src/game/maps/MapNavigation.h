#pragma once
/// Navigation meshes of a map: baking every agent type of a layout (at build
/// time, by the content generator), the map's navigation file, and loading it
/// when the map is built. The file is "<asset root>/Maps/<Map>.navmesh":
///   "FFMAPNAV", u32 version, u64 layout digest, u32 agent count,
///   then per agent a u32 byte count and the agent's navigation data.
/// A missing, damaged or outdated file (its digest differs from the layout's)
/// is reported by name and the meshes are baked again from the geometry.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "game/maps/MapLayout.h"

namespace game {

/// The navigation area index of a layout area ("Loot", "Walkable", "Not Walkable").
int NavAreaIndex(NavArea area);
/// Bake settings of the agent at `index` of the layout (agent type id = index).
engine::NavMeshBuildSettings AgentBuildSettings(const MapLayout& layout, int index);

/// Bakes every agent type of the layout; false (one log line) when any fails.
bool BakeMapNavigation(const MapLayout& layout, std::vector<std::shared_ptr<engine::NavMeshData>>& out);
/// Bakes and encodes the navigation file's bytes.
bool BakeMapNavigation(const MapLayout& layout, std::vector<uint8_t>& fileBytes);
/// Encodes baked meshes with the layout's digest, compressed.
std::vector<uint8_t> EncodeMapNavigation(const MapLayout& layout,
                                         const std::vector<std::shared_ptr<engine::NavMeshData>>& meshes);

enum class MapNavigationStatus { Loaded, Missing, Damaged, Outdated };
/// Decodes a navigation file for `layout`; anything but Loaded leaves `out` empty. A
/// compressed file that cannot be inflated (its raw size is capped at 64 MiB) is
/// Damaged, with the reason in `why` when given.
MapNavigationStatus DecodeMapNavigation(const MapLayout& layout, const std::vector<uint8_t>& file,
                                        std::vector<std::shared_ptr<engine::NavMeshData>>& out,
                                        std::string* why = nullptr);
/// True when the meshes now in the scene carry every agent type of the layout
/// near the player spawn (a file the runtime cannot use fails this).
bool NavigationCoversSpawn(const MapLayout& layout);

/// "<asset root>/Maps/<Map>.navmesh".
std::string MapNavigationPath(MapType map);

/// Holds a built map's navigation meshes in the scene while the map lives.
class MapNavigation : public engine::Component {
public:
    /// Registers the layout's agent types and adds the meshes to the scene.
    void Load(const MapLayout& layout, std::vector<std::shared_ptr<engine::NavMeshData>> meshes);
    /// How the meshes were obtained (Loaded from the file, else the file's problem).
    MapNavigationStatus Source() const { return _source; }
    void SetSource(MapNavigationStatus s) { _source = s; }
    const std::vector<std::shared_ptr<engine::NavMeshData>>& Meshes() const { return _meshes; }
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<engine::NavMeshData>> _meshes;
    std::vector<engine::NavMeshDataInstance> _instances;
    MapNavigationStatus _source = MapNavigationStatus::Loaded;
};

/// Loads (or, when the file is unusable, bakes) the layout's meshes and
/// attaches them to `root` through a MapNavigation component.
void AttachMapNavigation(const MapLayout& layout, engine::GameObject& root);

}  // namespace game

#pragma once
/// Baked navigation data for one agent type: the settings it was baked with and
/// the tiles of its tile cache (from which the runtime builds the polygons, so
/// carving obstacles can re-cut them). Immutable once made; shared between the
/// navigation system and whoever baked or loaded it. Saved as one binary file
/// (magic, version, checksum) so maps load without baking.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// One agent type: the size of the walkers a mesh is baked for. The list of
/// types lives in the navigation system (NavMesh::GetSettingsByIndex).
struct NavMeshBuildSettings {
    /// Id that agents and queries name (NavMeshAgent::agentTypeID). 0 is "Humanoid".
    int agentTypeID = 0;
    std::string name = "Humanoid";
    /// Metres. The mesh keeps this far from walls and ledges.
    float agentRadius = 0.5f;
    /// Metres of head room needed.
    float agentHeight = 2.0f;
    /// Metres of step the agent walks up.
    float agentClimb = 0.4f;
    /// Steepest walkable slope, degrees (0..89).
    float agentSlope = 45.0f;
    /// Horizontal voxel size in metres; 0 picks agentRadius / 3 (at least 0.05).
    float voxelSize = 0.0f;
    /// Tile edge in voxels (16..224). Smaller tiles re-cut faster when carving.
    int tileSize = 64;

    /// The voxel size the bake uses (voxelSize or the automatic one).
    float EffectiveVoxelSize() const;
    /// False (and a reason) when a value is out of range or not finite.
    bool Validate(std::string* why = nullptr) const;
};

class NavMeshData {
public:
    /// Settings this data was baked with (its agentTypeID is the agent type it serves).
    const NavMeshBuildSettings& Settings() const { return _settings; }
    /// World bounds of the baked geometry.
    Vector3 BoundsMin() const { return _boundsMin; }
    Vector3 BoundsMax() const { return _boundsMax; }
    /// Tile grid size and the number of stored tile layers.
    int TilesX() const { return _tilesX; }
    int TilesZ() const { return _tilesZ; }
    int LayerCount() const { return int(_layers.size()); }

    /// Writes the data atomically (temporary file, fsync, rename). False and one
    /// log line when the file cannot be written; the old file is then kept.
    bool Save(const std::string& path) const;
    /// Reads a file written by Save. A missing, truncated, corrupted (checksum),
    /// foreign (magic) or outdated (version) file is refused with one log line
    /// and nullptr; the caller bakes again.
    static std::shared_ptr<NavMeshData> Load(const std::string& path);

    /// The file's bytes, and back. FromBytes refuses bad input like Load.
    std::vector<uint8_t> ToBytes() const;
    static std::shared_ptr<NavMeshData> FromBytes(const std::vector<uint8_t>& bytes,
                                                  const std::string& what = "navigation data");

    /// Largest file Load accepts (bytes).
    static constexpr uint64_t MaxFileSize = 512ull << 20;
    /// Bumped whenever the layout of the file or of the baked tiles changes.
    static constexpr uint32_t FileVersion = 1;

    // ---- Bake products (filled by NavMeshBuilder, read by the runtime) --------------------
    struct Grid {
        float origin[3] = {0, 0, 0};
        float cellSize = 0, cellHeight = 0;
        int tileSize = 0;               ///< voxels per tile edge
        float walkableHeight = 0, walkableRadius = 0, walkableClimb = 0;  ///< metres
        float maxSimplificationError = 1.3f;
    };
    const Grid& GetGrid() const { return _grid; }
    /// Tile-cache layers, each a self-contained blob as the tile cache reads it.
    const std::vector<std::vector<uint8_t>>& Layers() const { return _layers; }

private:
    friend class NavMeshBuilder;
    NavMeshBuildSettings _settings;
    Grid _grid;
    Vector3 _boundsMin{0}, _boundsMax{0};
    int _tilesX = 0, _tilesZ = 0;
    std::vector<std::vector<uint8_t>> _layers;
};

}  // namespace engine

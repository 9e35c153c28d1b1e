/*
 * Loads pictures and models by resource name and keeps the GPU objects made from them in two
 * function-local maps, so later calls for a name share one object. Models arrive as mesh data
 * through LoadMergedModel and are turned into a mesh here.
 */
#include "game/match/MatchContent.h"

#include <map>
#include <memory>

#include "game/maps/MapBuilder.h"

namespace game {

// Defined next to the resource loader (its Texture type and the renderer's cannot share a file).
std::shared_ptr<const engine::MeshData> LoadMergedModel(const std::string& name);

engine::TexturePtr MatchTexture(const std::string& name) {
    static std::map<std::string, engine::TexturePtr> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const engine::ImageData picture = LoadMapPicture(name);
    engine::TexturePtr texture = picture.IsValid() ? engine::Texture::FromImage(picture) : nullptr;
    // A failure is not stored, so the next call for that name tries the load again.
    if (texture) cache[name] = texture;
    return texture;
}

engine::MeshPtr MatchMesh(const std::string& name) {
    static std::map<std::string, engine::MeshPtr> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const engine::MeshData> data = LoadMergedModel(name);
    if (!data) return nullptr;
    engine::MeshPtr mesh = engine::Mesh::Create(*data);
    if (mesh) cache[name] = mesh;
    return mesh;
}

}  // namespace game

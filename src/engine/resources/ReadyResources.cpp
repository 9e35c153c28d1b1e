// The ready objects made from loaded files: drawable textures and meshes, UI
// sprites, audio clips and animator controllers, cached by name in the same
// state as the files, so Resources::ClearCache() forgets them with the rest.
#include <filesystem>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/resources/detail/ResourceState.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Looks `key` up in `cache`, else makes the object and keeps it when made.
// The maker runs without the lock held (it may load through other caches).
template <typename Ptr, typename Make>
Ptr CachedObject(std::unordered_map<std::string, Ptr>& cache, const std::string& key, Make make) {
    ResourceState& st = ResourceState::Get();
    {
        std::lock_guard lock(st.mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    Ptr made = make();
    if (!made) return nullptr;  // not cached: a later content build may add the file
    std::lock_guard lock(st.mutex);
    return cache.emplace(key, std::move(made)).first->second;
}

std::string TextureKey(const std::string& name, const TextureOptions& o) {
    std::string key = name;
    key += '|';
    key += char('0' + int(o.filter));
    key += char('0' + int(o.wrap));
    key += o.mipmaps ? 'm' : '-';
    key += o.readable ? 'r' : '-';
    key += 'a' + std::to_string(int(o.anisotropy));
    return key;
}

}  // namespace

std::shared_ptr<const AudioClip> Resources::LoadClip(const std::string& name) {
    if (name.empty()) return nullptr;  // no sound chosen
    return CachedObject(ResourceState::Get().clips, name, [&]() -> std::shared_ptr<const AudioClip> {
        // The audio module decodes; the clip is named by its file. Ogg Vorbis first.
        std::string path;
        if (!ResolvePath(name, ".ogg", path)) return nullptr;
        if (std::error_code ec; std::filesystem::is_regular_file(path, ec)) return AudioClip::LoadVorbis(path);
        if (!ResolvePath(name, ".wav", path)) return nullptr;
        return AudioClip::LoadWav(path);
    });
}

std::shared_ptr<Texture> Resources::LoadGpuTexture(const std::string& name) { return LoadGpuTexture(name, TextureOptions{}); }

std::shared_ptr<Texture> Resources::LoadGpuTexture(const std::string& name, const TextureOptions& options) {
    return CachedObject(ResourceState::Get().gpuTextures, TextureKey(name, options), [&]() -> std::shared_ptr<Texture> {
        auto picture = LoadTexture(name);
        return picture ? Texture::FromImage(picture->image, options) : nullptr;
    });
}

std::shared_ptr<Mesh> Resources::LoadGpuMesh(const std::string& name) {
    return CachedObject(ResourceState::Get().gpuMeshes, name, [&]() -> std::shared_ptr<Mesh> {
        auto data = LoadMesh(name);
        return data ? Mesh::Create(*data) : nullptr;
    });
}

// Meshes made from a part of a model share the meshes' cache under keys no resource
// name can take ('|' is not in names the content uses; the kinds differ in their mark).
std::shared_ptr<Mesh> Resources::LoadGpuMeshPart(const std::string& name, const std::string& part) {
    return CachedObject(ResourceState::Get().gpuMeshes, name + "|part|" + part, [&]() -> std::shared_ptr<Mesh> {
        auto model = LoadModel(name);
        const int index = model ? model->FindPart(part) : -1;
        return index >= 0 ? Mesh::Create(model->parts[size_t(index)].mesh) : nullptr;
    });
}

std::shared_ptr<Mesh> Resources::LoadGpuMeshWithout(const std::string& name, const std::string& leftOut) {
    return CachedObject(ResourceState::Get().gpuMeshes, name + "|without|" + leftOut, [&]() -> std::shared_ptr<Mesh> {
        auto model = LoadModel(name);
        if (!model) return nullptr;
        ModelData copy = *model;
        if (const int index = copy.FindPart(leftOut); index >= 0) copy.parts[size_t(index)].mesh = MeshData{};
        return Mesh::Create(copy.Merged());
    });
}

std::shared_ptr<ui::UISprite> Resources::LoadSprite(const std::string& name) {
    if (name.empty()) return nullptr;  // no picture chosen
    return CachedObject(ResourceState::Get().sprites, name, [&]() -> std::shared_ptr<ui::UISprite> {
        auto picture = LoadTexture(name);
        return picture ? ui::UISprite::Whole(ui::UITexture::FromImage(picture->image)) : nullptr;
    });
}

std::shared_ptr<ui::UISprite> Resources::ReadSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    std::string path;
    std::vector<uint8_t> bytes;
    ImageData image;
    if (!ResolvePath(name, ".png", path) || !ReadFile(path, bytes) || !DecodePng(bytes, image, path)) return nullptr;
    return ui::UISprite::Whole(ui::UITexture::FromImage(image));
}

std::shared_ptr<const AnimatorController> Resources::LoadAnimatorController(const std::string& path) {
    return CachedObject(ResourceState::Get().controllers, path,
                        [&] { return AnimatorController::Load(path); });
}

}  // namespace engine

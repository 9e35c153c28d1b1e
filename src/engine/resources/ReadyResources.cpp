// The ready objects made from loaded files: drawable textures and meshes, UI
// sprites, audio clips and animator controllers, cached by name in the same
// state as the files, so Resources::ClearCache() forgets them with the rest.
#include <filesystem>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/core/Log.h"
#include "engine/resources/StbFailure.h"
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

/// A decoded picture is only the way to a drawable texture or a sprite: once that is
/// made, the cache lets the picture go (holders keep theirs), so that its pixels are not
/// held twice (three times with the driver's copy).
void ForgetDecodedPicture(const std::string& name) {
    ResourceState& st = ResourceState::Get();
    std::lock_guard lock(st.mutex);
    st.textures.erase(name);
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
        if (!picture) return std::shared_ptr<Texture>{};
        auto texture = Texture::FromImage(picture->image, options);
        ForgetDecodedPicture(name);
        return texture;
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
        if (!picture) return std::shared_ptr<ui::UISprite>{};
        auto sprite = ui::UISprite::Whole(ui::UITexture::FromImage(picture->image));
        ForgetDecodedPicture(name);
        return sprite;
    });
}

std::shared_ptr<ui::UISprite> Resources::LoadSpriteWhenDrawn(const std::string& name) {
    if (name.empty()) return nullptr;
    return CachedObject(ResourceState::Get().sprites, name, [&]() -> std::shared_ptr<ui::UISprite> {
        std::string path;
        std::vector<uint8_t> bytes;
        if (!ResolvePath(name, ".png", path) || !ReadFile(path, bytes)) return nullptr;
        int w = 0, h = 0;
        if (!PictureSize(bytes.data(), bytes.size(), w, h)) {
            Log::Errorf("Resources: damaged picture {0} (no picture header)", path);
            return nullptr;
        }
        auto texture = std::make_shared<ui::UITexture>();
        texture->width = w;
        texture->height = h;
        texture->later = [path](ImageData& out) {
            std::vector<uint8_t> file;
            return ReadFile(path, file) && DecodePng(file, out, path);
        };
        return ui::UISprite::Whole(std::move(texture));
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

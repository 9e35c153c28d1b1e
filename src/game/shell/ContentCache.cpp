/*
 * Loads pictures and sounds by resource name and keeps the converted result, so that repeated
 * requests share one object. Both loaders go the same way: an empty name gives null, a cached
 * entry is returned, otherwise the resource is loaded, converted and stored. Failures are not
 * stored, so each later request tries again. The maps have no lock.
 */
#include "game/shell/ContentCache.h"

#include <unordered_map>

#include "engine/resources/Resources.h"

namespace game {
namespace {
std::unordered_map<std::string, std::shared_ptr<engine::ui::UISprite>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<engine::ui::UISprite>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<engine::ui::UISprite> LoadSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto texture = engine::Resources::LoadTexture(name);
    if (!texture) return nullptr;  // not cached: a later build of the content may add it
    auto sprite = engine::ui::UISprite::Whole(engine::ui::UITexture::FromImage(texture->image));
    cache.emplace(name, sprite);
    return sprite;
}

std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& name) {
    static std::unordered_map<std::string, std::shared_ptr<const engine::AudioClip>> clips;
    if (name.empty()) return nullptr;
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    auto sound = engine::Resources::LoadSound(name);
    if (!sound) return nullptr;
    auto clip = engine::AudioClip::Create(name, sound->samples, sound->channels, sound->sampleRate);
    if (clip) clips.emplace(name, clip);
    return clip;
}

// Drops only the cache's own references; a sprite still held elsewhere lives on, and the next
// request for its name builds a new one.
void ClearSpriteCache() { Cache().clear(); }

}  // namespace game

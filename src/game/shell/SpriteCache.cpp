/*
 * Loads a texture by name, wraps it whole in a UI sprite and shares that sprite with later callers
 * of the same name.
 */
#include "game/shell/SpriteCache.h"

#include <unordered_map>

#include "engine/resources/Resources.h"

namespace game {
namespace {
std::unordered_map<std::string, std::shared_ptr<engine::ui::Sprite>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<engine::ui::Sprite>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<engine::ui::Sprite> LoadSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto texture = engine::Resources::LoadTexture(name);
    if (!texture) return nullptr;  // not cached: a later build of the content may add it
    auto sprite = engine::ui::Sprite::Whole(engine::ui::UITexture::FromImage(texture->image));
    cache.emplace(name, sprite);
    return sprite;
}

// Sprites still held elsewhere stay alive through their shared pointers; the next LoadSprite of
// that name builds a new one.
void ClearSpriteCache() { Cache().clear(); }

}  // namespace game

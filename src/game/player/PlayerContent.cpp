#include <nlohmann/json.hpp>

#include "game/player/PlayerContent.h"

#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"

namespace game::content {

bool LoadModelParts(const std::string& name, std::vector<ModelPart>& out) {
    out.clear();
    auto model = engine::Resources::LoadModel(name);
    if (!model) return false;
    for (const auto& p : model->parts) out.push_back({p.name, p.parent, p.pivot, p.mesh});
    return true;
}

nlohmann::json LoadJson(const std::string& name) {
    auto j = engine::Resources::LoadJson(name);
    return j ? *j : nlohmann::json();
}

std::shared_ptr<const engine::AudioClip> LoadClip(const std::string& name) {
    static std::unordered_map<std::string, std::shared_ptr<const engine::AudioClip>> cache;
    if (name.empty()) return nullptr;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto sound = engine::Resources::LoadSound(name);
    if (!sound) return nullptr;
    std::shared_ptr<const engine::AudioClip> clip =
        engine::AudioClip::Create(name, sound->samples, sound->channels, sound->sampleRate);
    if (clip) cache[name] = clip;
    return clip;
}

void RegisterTemplate(const std::string& path, std::function<engine::GameObject*(engine::Transform*)> build) {
    engine::Resources::RegisterTemplate(path, [build](const engine::TemplateContext& ctx) { return build(ctx.parent); });
}

engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent, const engine::Vector3& position,
                                const engine::Quaternion& rotation) {
    return engine::Resources::Instantiate(path, parent, position, rotation);
}

}  // namespace game::content

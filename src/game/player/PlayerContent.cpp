/*
 * Forwards three calls to engine::Resources, turning the loaded JSON handle into a plain value and
 * reducing a template's context to its parent.
 */
#include <nlohmann/json.hpp>

#include "game/player/PlayerContent.h"

#include "engine/resources/Resources.h"

namespace game::content {

nlohmann::json LoadJson(const std::string& name) {
    auto j = engine::Resources::LoadJson(name);
    return j ? *j : nlohmann::json();
}

void RegisterTemplate(const std::string& path, std::function<engine::GameObject*(engine::Transform*)> build) {
    // The lambda holds its own copy of build, which must outlive this call.
    engine::Resources::RegisterTemplate(path, [build](const engine::TemplateContext& ctx) { return build(ctx.parent); });
}

engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent, const engine::Vector3& position,
                                const engine::Quaternion& rotation) {
    return engine::Resources::Instantiate(path, parent, position, rotation);
}

}  // namespace game::content

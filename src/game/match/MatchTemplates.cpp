#include "game/match/MatchTemplates.h"

#include "engine/resources/Resources.h"
#include "game/player/weapons/ProjectileTemplates.h"

namespace game {

void RegisterMatchTemplates() {
    using engine::Resources;
    using engine::TemplateContext;
    for (PlayerType side : {PlayerType::Human, PlayerType::Nextbot, PlayerType::SuperTitan})
        Resources::RegisterTemplate("Prefabs/Players/Player_" + EnumName(side),
                                    [side](const TemplateContext& ctx) { return BuildPlayerObject(side, ctx.parent); });
    Resources::RegisterTemplate("Prefabs/Players/Nextbot",
                                [](const TemplateContext& ctx) { return BuildNextbotObject(ctx.parent); });
    Resources::RegisterTemplate("Prefabs/Players/HelicopterNextbot",
                                [](const TemplateContext& ctx) { return BuildHelicopterNextbotObject(ctx.parent); });
    Resources::RegisterTemplate("Prefabs/Toilets/ToiletNextbot", [](const TemplateContext& ctx) {
        return BuildToiletNextbotObject(ctx.parent, ctx.params);
    });
    Resources::RegisterTemplate("Prefabs/Players/Human",
                                [](const TemplateContext& ctx) { return BuildHumanObject(ctx.parent); });
    RegisterProjectileTemplates();
}

}  // namespace game

namespace game {

engine::GameObject* SpawnEffect(const std::string& path, const engine::Vector3& position, float lifetime) {
    if (!engine::Resources::HasTemplate(path)) return nullptr;
    engine::GameObject* effect = engine::Resources::Instantiate(path, nullptr, position);
    if (effect) engine::Destroy(effect, lifetime);
    return effect;
}

}  // namespace game

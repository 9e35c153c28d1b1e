/*
 * Ties resource paths to the functions that build the match's objects, so that they can be created
 * by path through the resources. Each registration made here hands over a small function that
 * passes on the parent, and for some paths also the params, from the context of the call. These
 * functions build nothing until they are called, so registration has to come before the first use
 * of a path.
 */
#include "game/match/MatchTemplates.h"

#include "engine/resources/Resources.h"
#include "game/agents/AgentTemplates.h"
#include "game/match/Loot.h"
#include "game/player/CarTemplate.h"
#include "game/player/PlayerTemplates.h"
#include "game/props/PropTemplates.h"
#include "game/player/weapons/ProjectileTemplates.h"

namespace game {

void RegisterMatchTemplates() {
    using engine::Resources;
    using engine::TemplateContext;
    // One path per side, such as Prefabs/Players/Player_Human. The lambda copies `side` because it
    // can run after the loop variable is gone.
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
    Resources::RegisterTemplate("Prefabs/Allies/Ally",
                                [](const TemplateContext& ctx) { return BuildAllyObject(ctx.parent, ctx.params); });
    Resources::RegisterTemplate("Prefabs/Cars/Car",
                                [](const TemplateContext& ctx) { return BuildSandboxCarObject(ctx.parent, ctx.params); });
    Resources::RegisterTemplate("Prefabs/Constructs/Construct",
                                [](const TemplateContext& ctx) { return BuildConstructObject(ctx.parent, ctx.params); });
    Resources::RegisterTemplate("Prefabs/Props/Door", [](const TemplateContext& ctx) { return BuildDoorObject(ctx.parent); });
    Resources::RegisterTemplate("Prefabs/Effects/NextbotDeathEffect",
                                [](const TemplateContext& ctx) { return BuildDeathEffectObject(ctx.parent); });
    // Walks the numeric values from 0 to Wings inclusive, so a loot type added after Wings needs
    // this bound moved to get a template.
    for (int k = 0; k <= int(LootType::Wings); ++k) {
        const auto type = LootType(k);
        if (type == LootType::None) continue;
        Resources::RegisterTemplate("Prefabs/Loot/Loot_" + EnumName(type),
                                    [type](const TemplateContext& ctx) { return BuildLootObject(type, ctx.parent); });
    }
    RegisterProjectileTemplates();
}

}  // namespace game

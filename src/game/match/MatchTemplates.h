#pragma once
/// The match's participant templates: "Prefabs/Players/Player_Human",
/// "Prefabs/Players/Player_Nextbot", "Prefabs/Players/Player_SuperTitan",
/// "Prefabs/Players/Nextbot", "Prefabs/Players/HelicopterNextbot",
/// "Prefabs/Toilets/ToiletNextbot" (params "model", "attackModel", "face": what the
/// toilets bundle's items carry), "Prefabs/Players/Human" and the death puff
/// "Prefabs/Effects/NextbotDeathEffect". The builders make
/// the object trees (inside a build scope) under `parent` and return the root;
/// they live beside their participants (agents/AgentTemplates.h,
/// player/PlayerTemplates.h).

namespace game {

/// Registers the eight templates with the resources, and the weapons' projectiles,
/// effects and shooting props (start-up; safe to repeat).
void RegisterMatchTemplates();

}  // namespace game

#pragma once
/// The match's participant templates: "Prefabs/Players/Player_Human",
/// "Prefabs/Players/Player_Nextbot", "Prefabs/Players/Player_SuperTitan",
/// "Prefabs/Players/Nextbot", "Prefabs/Players/HelicopterNextbot",
/// "Prefabs/Toilets/ToiletNextbot" (params "model", "attackModel", "face": what the
/// toilets bundle's items carry) and "Prefabs/Players/Human". The builders make
/// the object trees (inside a build scope) under `parent` and return the root.
#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

/// Registers the seven templates with the resources, and the weapons' projectiles,
/// effects and shooting props (start-up; safe to repeat).
void RegisterMatchTemplates();

engine::GameObject* BuildPlayerObject(PlayerType side, engine::Transform* parent);
engine::GameObject* BuildNextbotObject(engine::Transform* parent);
engine::GameObject* BuildHelicopterNextbotObject(engine::Transform* parent);
engine::GameObject* BuildToiletNextbotObject(engine::Transform* parent, const nlohmann::json& params);
engine::GameObject* BuildHumanObject(engine::Transform* parent);

}  // namespace game

namespace game {

/// Creates a registered effect template at `position` (no rotation) at the scene root and
/// destroys it after `lifetime` seconds; nothing (and no log line) when the template is not
/// registered.
engine::GameObject* SpawnEffect(const std::string& path, const engine::Vector3& position, float lifetime);

}  // namespace game

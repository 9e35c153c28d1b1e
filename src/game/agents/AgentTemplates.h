#pragma once
/// The computer participants' object trees ("Prefabs/Players/Nextbot",
/// "Prefabs/Players/HelicopterNextbot", "Prefabs/Toilets/ToiletNextbot" and
/// "Prefabs/Players/Human", and the death puff "Prefabs/Effects/NextbotDeathEffect",
/// registered by the match). Each builder makes its
/// tree inside a build scope under `parent` and returns the root.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Core.h"

namespace game {

engine::GameObject* BuildNextbotObject(engine::Transform* parent);
engine::GameObject* BuildHelicopterNextbotObject(engine::Transform* parent);
/// `params`: "model", "attackModel", "face" (what the toilets bundle's items carry).
engine::GameObject* BuildToiletNextbotObject(engine::Transform* parent, const nlohmann::json& params);
engine::GameObject* BuildHumanObject(engine::Transform* parent);
/// "Prefabs/Effects/NextbotDeathEffect": the puff left where a participant died.
engine::GameObject* BuildDeathEffectObject(engine::Transform* parent);

}  // namespace game

namespace game {

/// "Prefabs/Allies/Ally": `params` "storeId", "model" (what the allies bundle's items carry).
engine::GameObject* BuildAllyObject(engine::Transform* parent, const nlohmann::json& params);
/// "Prefabs/Cars/Car": a pushable car; `params` "name", "model".
engine::GameObject* BuildSandboxCarObject(engine::Transform* parent, const nlohmann::json& params);
/// "Prefabs/Constructs/Construct": a building piece that carves the navigation mesh; `params` "type", "model".
engine::GameObject* BuildConstructObject(engine::Transform* parent, const nlohmann::json& params);

}  // namespace game

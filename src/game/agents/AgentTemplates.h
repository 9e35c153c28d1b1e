#pragma once
/// The computer participants' object trees ("Prefabs/Players/Nextbot",
/// "Prefabs/Players/HelicopterNextbot", "Prefabs/Toilets/ToiletNextbot" and
/// "Prefabs/Players/Human", and the death puff "Prefabs/Effects/NextbotDeathEffect",
/// registered by the match). Each builder makes its
/// tree inside a build scope under `parent` and returns the root.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "game/agents/SimpleWeapon.h"

namespace engine {
class AnimatorController;
}

namespace game {

engine::GameObject* BuildNextbotObject(engine::Transform* parent);
engine::GameObject* BuildHelicopterNextbotObject(engine::Transform* parent);
/// `params`: "model", "attackModel", "face" (what the toilets bundle's items carry).
engine::GameObject* BuildToiletNextbotObject(engine::Transform* parent, const nlohmann::json& params);
engine::GameObject* BuildHumanObject(engine::Transform* parent);
/// "Prefabs/Effects/NextbotDeathEffect": the puff left where a participant died.
engine::GameObject* BuildDeathEffectObject(engine::Transform* parent);
/// The animator of the bodies that strike (toilet nextbots and allies), from
/// assets/agents/MeleeBody.json beside the configuration, cached by the resources. A
/// missing or damaged file logs one line and gives an empty controller (the body
/// stands still and never strikes).
std::shared_ptr<const engine::AnimatorController> MeleeBodyController();

/// A computer human's gun: what it fires, how fast (m/s) and the pause between shots.
struct HumanWeaponTuning {
    std::string projectile;
    float impulse = 0.0f;
    ShootDelayPreset delay;
};
/// The computer humans' guns Weapon_1..Weapon_4, by loot name, from `path` (the content
/// build writes weapons/computerHumans.json from the weapon table). A damaged file, or an
/// entry that is missing or damaged, is named in one log line and keeps the built-in figures.
std::array<HumanWeaponTuning, 4> ReadHumanWeaponTunings(const std::string& path);

}  // namespace game

namespace game {

/// "Prefabs/Allies/Ally": `params` "storeId", "model" (what the allies bundle's items carry).
engine::GameObject* BuildAllyObject(engine::Transform* parent, const nlohmann::json& params);
/// The mesh named by `params` "model", else `fallbackModel`, else a box of `box`.
engine::MeshPtr LoadMeshOr(const nlohmann::json& params, const std::string& fallbackModel,
                           const engine::Vector3& box);
/// The mesh's bounds (the box used for colliders), `fallback` (standing on y = 0) without one.
void MeshBounds(const engine::MeshPtr& mesh, const engine::Vector3& fallback, engine::Vector3& centre,
                engine::Vector3& size);

}  // namespace game

#pragma once
/// The sandbox car "Prefabs/Cars/Car" (`params` "name", "model"; registered by the match).
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Core.h"

namespace game {

engine::GameObject* BuildSandboxCarObject(engine::Transform* parent, const nlohmann::json& params);

}  // namespace game

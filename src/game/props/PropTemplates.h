#pragma once
/// The sandbox props' object trees: the building piece "Prefabs/Constructs/Construct"
/// (`params` "type", "model") and the door "Prefabs/Props/Door" (registered by the match).
/// Each builder makes its tree inside a build scope under `parent` and returns the root.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Core.h"

namespace game {

/// Tag of the colliders nextbots wear down.
inline constexpr const char* ConstructBreakableTag = "ConstructBreakable";

engine::GameObject* BuildConstructObject(engine::Transform* parent, const nlohmann::json& params);
/// A framed door, 1.2 m wide and 2.2 m high, whose leaf swings about its left post; the
/// trigger in front of and behind it offers the door button.
engine::GameObject* BuildDoorObject(engine::Transform* parent);

}  // namespace game

#pragma once
/// The local player's object tree for a side ("Prefabs/Players/Player_<Side>",
/// registered by the match), built inside a build scope under `parent`; returns the root.
#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

engine::GameObject* BuildPlayerObject(PlayerType side, engine::Transform* parent);

/// The local player's capsule on each side, metres (the titan is a 9 m giant).
struct PlayerBody {
    float height = 1.8f;
    float radius = 0.4f;
};
PlayerBody PlayerBodyOf(PlayerType side);

}  // namespace game

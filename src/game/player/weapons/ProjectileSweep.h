#pragma once
/// The swept test of fast shots: before each physics step a shot casts a ray
/// over the distance it is about to fly, so a bullet at hundreds of metres per
/// second cannot step over a thin wall or a nextbot's body between two steps.
#include "engine/core/Core.h"

namespace engine {
class Collider;
}

namespace game {

/// One contact of a shot: what it met, where, and the surface normal there
/// (pointing back toward the shot).
struct ProjectileContact {
    engine::Collider* collider = nullptr;  ///< valid during the call only
    engine::GameObject* gameObject = nullptr;
    engine::Vector3 point{0};
    engine::Vector3 normal{0, 1, 0};
};

/// The nearest solid collider on the segment from `from` along `velocity` for
/// `dt` seconds plus `radius`, skipping triggers, the "Ignore Raycast" layer,
/// `own`, colliders whose collisions with `own` are ignored, and everything
/// that is `shooter` or under it (may be null). False when the way is clear or
/// the shot does not move.
bool SweepAhead(const engine::Vector3& from, const engine::Vector3& velocity, float dt, float radius,
                const engine::Collider* own, const engine::GameObject* shooter, ProjectileContact& out);

/// True when `object` is `owner` or lies under it (false for a null owner).
bool IsPartOf(const engine::GameObject* object, const engine::GameObject* owner);

/// True when `object` or one of its parents carries `tag`.
bool HasTagInParents(const engine::GameObject* object, std::string_view tag);

}  // namespace game

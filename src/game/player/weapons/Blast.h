#pragma once
/// One explosion's reach: every collider within the radius is pushed (rigid
/// bodies), told to react (the shooting props) or damaged (nextbots), except
/// what belongs to an object tagged "Player" (save a nextbot player caught in someone
/// else's blast: it takes one nextbot's damage). Rockets and exploding props share it.
#include "engine/core/Core.h"

namespace game {

struct Blast {
    engine::Vector3 center{0};
    /// Metres.
    float radius = 5.0f;
    /// Strength: a rigid body gets an explosion force of power × 50 newtons.
    float power = 250.0f;
    /// Health taken from a nextbot for each of its colliders tagged "Nextbot" inside.
    float nextbotDamage = 50.0f;
    /// Seconds before a gas tank caught in the blast goes off.
    float gasTankDelay = 0.05f;
    /// The shooter's object (may be null): credited with kills, its own body is spared.
    engine::GameObject* fromPlayer = nullptr;
    /// A prop that explodes is not told again by its own blast.
    const engine::GameObject* source = nullptr;

    /// Applies the blast once; returns how many "Nextbot" colliders it reached.
    int Apply() const;
};

}  // namespace game

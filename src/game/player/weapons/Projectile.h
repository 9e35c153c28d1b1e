#pragma once
/// A shot in flight: a small body created from a weapon's projectile template,
/// flying along its forward direction. What it does on a hit comes later; for
/// now it ends on its first contact or when its lifetime runs out.
#include "engine/core/Core.h"

namespace game {

class Projectile final : public engine::Component {
public:
    /// The player object that fired it (may be empty).
    engine::Ref<engine::GameObject> FromPlayer;
    /// Seconds before it is removed untouched.
    float lifetime = 3.0f;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// Registers "Prefabs/Projectiles/Bullet", "Prefabs/Projectiles/Rocket",
/// "Prefabs/Projectiles/Grenade" and "Prefabs/Effects/Casing" (idempotent).
void RegisterProjectileTemplates();

}  // namespace game

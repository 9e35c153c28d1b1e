#pragma once
/// The templates of everything the weapons create or hit, with their tunables
/// from assets/weapons/projectiles.json (a missing or damaged file logs one
/// line and the built-in values stand):
///   Prefabs/Projectiles/Bullet, Rocket, ControlledRocket, HelicopterRocket, Grenade
///   Prefabs/Effects/Impacts/Blood, Metal, Dirt, Concrete   (particles, a decal, a sound)
///   Prefabs/Effects/ExplosionEffect                        (fire, smoke, sparks, scorch, sound)
///   Prefabs/Effects/Laser, Prefabs/Effects/Casing
///   Prefabs/Props/Target, Prefabs/Props/ExplosiveBarrel, Prefabs/Props/GasTank
#include <string>

namespace game {

/// Resource paths of the impact effect of each surface tag.
std::string ImpactTemplatePath(const std::string& surfaceTag);

/// A number of the projectile tunables ("rocket", "power"), or `fallback` when missing.
float ProjectileTunable(const char* group, const char* key, float fallback);

/// Registers every template above (idempotent).
void RegisterProjectileTemplates();

}  // namespace game

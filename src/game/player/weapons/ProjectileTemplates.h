#pragma once
/// The templates of everything the weapons create or hit, with their tunables
/// from weapons/projectiles.json under the asset root (the content build writes it
/// from the weapon table; a missing or damaged file logs one line and the built-in
/// values stand):
///   Prefabs/Projectiles/Bullet, Rocket, ControlledRocket, HelicopterRocket, Grenade
///   Prefabs/Effects/Impacts/Blood, Metal, Dirt, Concrete   (particles, a decal, a sound)
///   Prefabs/Effects/ExplosionEffect                        (fire, smoke, sparks, scorch, sound)
///   Prefabs/Effects/Laser, Prefabs/Effects/Casing
///   Prefabs/Props/Target, Prefabs/Props/ExplosiveBarrel, Prefabs/Props/GasTank
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

/// Reads a projectile tunables file ({group: {key: number or true/false}}) into `out`.
/// A member of another kind is left out with one line naming it; a file that cannot be
/// read or parsed logs one line and gives an empty object (the built-in values stand).
void ReadProjectileTunables(const std::string& path, nlohmann::json& out);

/// A number of the game's projectile tunables ("rocket", "radius"; read once), or
/// `fallback` when it is missing or a switch.
float ProjectileTunable(const char* group, const char* key, float fallback);

/// Resource paths of the impact effect of each surface tag.
std::string ImpactTemplatePath(const std::string& surfaceTag);

/// Registers every template above (idempotent).
void RegisterProjectileTemplates();

}  // namespace game

#pragma once
/// Damage from projectiles and blasts: finds the participant behind a collider,
/// hands it the damage through IPlayer::GetDamage with the shooter as the
/// attacker, and tells the HUD when the local player's shot hurt someone.
#include "engine/core/Core.h"

namespace game {

class IPlayer;

/// The shooter behind a projectile's `FromPlayer` object (null when it is gone or none).
IPlayer* ShooterOf(engine::GameObject* fromPlayer);

/// The local player behind `hit` when it plays a nextbot and the shot is not its own: the
/// computer humans' bullets and blasts strike its body like any nextbot's (null otherwise;
/// a human-side player is never hurt by its side's shots, and a shot never hurts its shooter).
IPlayer* NextbotPlayerStruck(engine::GameObject* hit, engine::GameObject* fromPlayer);

/// `victim` takes `size` damage from the participant behind `fromPlayer`. When that
/// shooter is the local player and the victim lost health, WeaponEvents::OnLocalPlayerHit
/// is raised. Returns the health the victim lost (0 when it was already dead or protected).
float DealDamage(IPlayer& victim, float size, engine::GameObject* fromPlayer);

}  // namespace game

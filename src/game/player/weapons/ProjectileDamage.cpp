/*
 * Finds the participants behind a shot's objects, decides whether a struck player is a target, and
 * applies damage, measuring it by the victim's health before and after.
 */
#include "game/player/weapons/ProjectileDamage.h"

#include "game/agents/IPlayer.h"
#include "game/player/Player.h"
#include "game/player/weapons/WeaponEvents.h"

namespace game {

IPlayer* ShooterOf(engine::GameObject* fromPlayer) { return fromPlayer ? FindParticipant(fromPlayer) : nullptr; }

IPlayer* NextbotPlayerStruck(engine::GameObject* hit, engine::GameObject* fromPlayer) {
    auto* player = dynamic_cast<Player*>(hit ? FindParticipant(hit) : nullptr);
    if (!player || player->PlayerType() != PlayerType::Nextbot) return nullptr;
    if (fromPlayer && FindParticipant(fromPlayer) == player) return nullptr;
    return player;
}

float DealDamage(IPlayer& victim, float size, engine::GameObject* fromPlayer) {
    IPlayer* shooter = ShooterOf(fromPlayer);
    const bool wasAlive = !victim.IsDead();
    const float before = victim.Health();
    victim.GetDamage(size, shooter);
    // Health 30 struck for 50 and ending at 0 reports 30, not 50. A victim dead beforehand reports
    // 0, so it raises no hit event.
    const float lost = wasAlive ? before - victim.Health() : 0.0f;
    if (lost > 0.0f && shooter && shooter != &victim && dynamic_cast<Player*>(shooter))
        WeaponEvents::OnLocalPlayerHit.Raise(&victim, lost);
    return lost > 0.0f ? lost : 0.0f;
}

}  // namespace game

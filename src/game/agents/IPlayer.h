#pragma once
/// The interface of every match participant: the local player, nextbots,
/// computer humans and allies. Every damage goes through GetDamage; a
/// participant is found from any of its colliders by searching that collider's
/// object and then its parents (FindParticipant).
#include "engine/core/Core.h"
#include "game/data/Enums.h"
#include "game/data/GamePlayerInfo.h"

namespace game {

class IPlayer {
public:
    using GamePlayerInfo = game::GamePlayerInfo;

    virtual ~IPlayer() = default;
    /// The participant's root transform; its position is the participant's position.
    virtual engine::Transform* RootObject() const = 0;
    /// 100 at the start; 0 or less is dead.
    virtual float Health() const = 0;
    virtual void SetHealth(float value) = 0;
    bool IsDead() const { return Health() <= 0.0f; }
    virtual game::PlayerType PlayerType() const = 0;
    virtual void SetPlayerType(game::PlayerType type) = 0;
    /// Name, score and colour shared with the leaderboard and the scoreboard (never null
    /// after creation).
    virtual const GamePlayerInfoRef& PlayerInfo() const = 0;
    virtual void SetPlayerInfo(GamePlayerInfoRef info) = 0;
    virtual void Death() = 0;
    /// Takes `size` damage; `from` (may be null) is the attacker, valid during the call only.
    virtual void GetDamage(float size, IPlayer* from) = 0;
    virtual void PickUpLoot(LootType type) = 0;
    /// Nothing may hunt or strike the participant now (the local player's grace after
    /// it spawns): nextbots do not take it as a target and drop it when they have it.
    virtual bool Untouchable() const { return false; }
};

/// The first component implementing IPlayer on `object` or its parents, or nullptr.
IPlayer* FindParticipant(engine::GameObject* object);

}  // namespace game

#pragma once
/// A computer-controlled human: a blocky body on a capsule controller with its
/// nickname floating above it. Here it is placed, named and listed by the
/// level; wandering, fleeing and shooting come with the agents' own work.
#include "engine/core/Core.h"
#include "game/agents/IPlayer.h"
#include "game/agents/PlayersCore.h"

namespace game {

class Human : public PlayersCore, public IPlayer {
public:
    /// Moves the human to `point` at once (controller off, move, controller on).
    void ForceMoveToPoint(const engine::Vector3& point);
    /// Shows `name` above the human in `color`.
    void SetNikname(const std::string& name, const engine::Color& color);
    /// The text currently shown above the human.
    std::string Nikname() const;

    // IPlayer
    engine::Transform* RootObject() const override { return GetTransform(); }
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    game::PlayerType PlayerType() const override { return _playerType; }
    void SetPlayerType(game::PlayerType type) override { _playerType = type; }
    const GamePlayerInfoRef& PlayerInfo() const override { return _playerInfo; }
    void SetPlayerInfo(GamePlayerInfoRef info) override { _playerInfo = std::move(info); }
    void Death() override;
    void GetDamage(float size, IPlayer* from) override;
    void PickUpLoot(LootType) override {}

private:
    float _health = 100.0f;
    game::PlayerType _playerType = game::PlayerType::Human;
    GamePlayerInfoRef _playerInfo = std::make_shared<GamePlayerInfo>();
};

}  // namespace game

#pragma once
/// A computer-controlled human: a blocky body on a capsule controller with its
/// nickname floating above it. Here it is placed, named and listed by the
/// level; wandering, fleeing and shooting come with the agents' own work.
#include "engine/core/Core.h"
#include "game/agents/IPlayer.h"
#include "game/agents/PlayersCore.h"

namespace game {

class Human : public PlayersCore {
public:
    Human() : PlayersCore(game::PlayerType::Human) {}
    /// Moves the human to `point` at once (controller off, move, controller on).
    void ForceMoveToPoint(const engine::Vector3& point);
    /// Shows `name` above the human in `color`.
    void SetNikname(const std::string& name, const engine::Color& color);
    /// The text currently shown above the human.
    std::string Nikname() const;

    // IPlayer (the state lives in PlayersCore)
    void PickUpLoot(LootType) override {}

};

}  // namespace game

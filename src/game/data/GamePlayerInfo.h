#pragma once
/// Name, score and colour of one match participant (`IPlayer::GamePlayerInfo`).
/// Shared by reference: the participant, the leaderboard and the scoreboard hold
/// the same object, so a score change is seen by all.
#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace game {

struct GamePlayerInfo {
    std::string Name;
    /// Kills in the current round; reset when a new round starts.
    int Score = 0;
    engine::Color Color = engine::Color::White();
};

using GamePlayerInfoRef = std::shared_ptr<GamePlayerInfo>;

}  // namespace game

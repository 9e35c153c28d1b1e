#pragma once
/// A computer-controlled nextbot: a flat picture face on a navigation agent.
/// Here it is placed, named and listed by the level; its chase, music and
/// respawn behaviour come with the agents' own work.
#include "engine/core/Core.h"
#include "game/agents/IPlayer.h"
#include "game/agents/PlayersCore.h"
#include "game/data/Configuration.h"

namespace game {

/// Physics layer of the nextbots' bodies (what kills a human player by touch).
inline constexpr int NextbotBodyLayer = 19;

class Nextbot : public PlayersCore {
public:
    Nextbot() : PlayersCore(game::PlayerType::Nextbot) {}
    /// Dresses the nextbot as `infoPreset` (its face picture), places it on the
    /// navigation mesh at `point` and remembers its spawn index `id`.
    void Set(const NextbotInfoPreset& infoPreset, const engine::Vector3& point, int id, bool playMusic = false);

    /// The kind it was dressed as, its index among the level's spawns.
    const NextbotInfoPreset& Info() const { return _info; }
    int Id() const { return _id; }
    /// Spawned sandbox nextbots wait for the player's first shot.
    bool SandboxCanMove = false;

    // IPlayer (the state lives in PlayersCore)
    void PickUpLoot(LootType) override {}

protected:
    void OnCreate() override;

private:
    NextbotInfoPreset _info;
    int _id = -1;
};

}  // namespace game

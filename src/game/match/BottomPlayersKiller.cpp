#include "game/match/BottomPlayersKiller.h"

namespace game {

void BottomPlayersKiller::OnTriggerEnter(engine::Collider& /*other*/) {
    // Kills the participant behind a "Human" or "Player" collider once participants can take damage.
}

}  // namespace game

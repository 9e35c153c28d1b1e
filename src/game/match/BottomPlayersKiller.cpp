#include "game/match/BottomPlayersKiller.h"

#include "engine/physics/Physics.h"
#include "game/agents/IPlayer.h"

namespace game {

void BottomPlayersKiller::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* o = other.GetGameObject();
    if (!o->CompareTag("Human") && !o->CompareTag("Player")) return;
    // The hazard kills with no killer: nobody scores.
    if (IPlayer* victim = FindParticipant(o)) victim->GetDamage(1000, nullptr);
}

}  // namespace game

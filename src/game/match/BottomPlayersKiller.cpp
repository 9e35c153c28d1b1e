#include "game/match/BottomPlayersKiller.h"

#include "engine/physics/Physics.h"
#include "game/agents/IPlayer.h"
#include "game/player/Movement.h"

namespace game {

void BottomPlayersKiller::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* o = other.GetGameObject();
    if (!o->CompareTag("Human") && !o->CompareTag("Player")) return;
    IPlayer* victim = FindParticipant(o);
    if (!victim) return;
    // The hazard kills with no killer: nobody scores.
    victim->GetDamage(1000, nullptr);
    // A dead body stops here instead of falling for ever (a respawn releases it).
    if (victim->IsDead() && victim->RootObject())
        if (auto* movement = victim->RootObject()->GetGameObject()->GetComponent<Movement>()) movement->Halt(true);
}

}  // namespace game

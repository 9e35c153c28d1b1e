#pragma once
/// The kill volume under a map's floor: a trigger that kills participants
/// tagged "Human" or "Player" falling into it (1000 damage, no killer) and holds
/// a dead body there.
#include "engine/core/Core.h"

namespace game {

class BottomPlayersKiller : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

/*
 * Resolves an object to its nearest IPlayer, climbing parents; null yields nullptr.
 */
#include "game/agents/IPlayer.h"

namespace game {

IPlayer* FindParticipant(engine::GameObject* object) {
    for (engine::GameObject* o = object; o; o = o->Parent())
        if (IPlayer* p = o->GetComponent<IPlayer>()) return p;
    return nullptr;
}

}  // namespace game

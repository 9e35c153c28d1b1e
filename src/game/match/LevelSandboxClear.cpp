// Clearing a sandbox map: what the spawner put on it goes, building pieces stay.
#include "engine/core/Core.h"
#include "game/agents/Nextbot.h"
#include "game/match/Level.h"
#include "game/player/Car.h"

namespace game {

using namespace engine;

void Level::ClearSandboxMap() {
    for (const Ref<Nextbot>& n : Nextbots)
        if (n) Destroy(n->GetGameObject());
    Nextbots.clear();
    // Cars and building pieces share a list; only the cars go.
    std::vector<Ref<GameObject>> pieces;
    for (const Ref<GameObject>& o : Cars) {
        if (!o) continue;
        const bool car = o->GetComponent<Car>() != nullptr || o->Name().rfind("Car_", 0) == 0;
        if (car) Destroy(o.Get());
        else pieces.push_back(o);
    }
    Cars = std::move(pieces);
    for (const Ref<GameObject>& a : Allies)
        if (a) Destroy(a.Get());
    Allies.clear();
}

}  // namespace game

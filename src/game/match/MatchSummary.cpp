#include <nlohmann/json.hpp>

#include "game/match/MatchSummary.h"

#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/data/Saves.h"
#include "game/match/Level.h"
#include "game/match/MatchSelection.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/shell/Map.h"

namespace game {

using nlohmann::json;

json MatchSummaryJson() {
    const MatchSelection selection = CurrentSelection();
    json out;
    out["map"] = EnumName(selection.map);
    out["side"] = EnumName(selection.side);
    out["frames"] = engine::Time::frameCount;
    out["nextbots"] = json::array();
    out["humans"] = json::array();
    Map* map = Map::Instance();
    if (Level* level = map ? map->CurrentLevel() : nullptr) {
        for (const auto& ref : level->Nextbots)
            if (Nextbot* bot = ref.Get())
                out["nextbots"].push_back({{"name", bot->PlayerInfo() ? bot->PlayerInfo()->Name : ""},
                                           {"kind", bot->Info().Name}});
        for (const auto& ref : level->Humans)
            if (Human* h = ref.Get()) out["humans"].push_back({{"name", h->PlayerInfo() ? h->PlayerInfo()->Name : ""}});
    }
    if (Player* p = Player::Instance()) {
        const engine::Vector3 pos = p->GetTransform()->Position();
        out["player"] = {{"side", EnumName(p->PlayerType())},
                         {"health", p->Health()},
                         {"position", {pos.x, pos.y, pos.z}},
                         {"distance_m", p->Travel().DistanceMetres()},
                         {"longest_still_s", p->Travel().LongestStillSeconds()}};
        out["player"]["shots"] = p->CharacterCore() ? p->CharacterCore()->shotsInMatch : 0;
    } else {
        out["player"] = nullptr;
    }
    // Saves that reached the disk as a complete unit, and those that did not.
    out["saves"] = {{"written", Saves::SavesWritten()}, {"failed", Saves::SavesFailed()}};
    return out;
}

}  // namespace game

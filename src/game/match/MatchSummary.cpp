#include "game/match/MatchSummary.h"

#include <cmath>

#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/match/Level.h"
#include "game/match/MatchSelection.h"
#include "game/match/ParticipantStats.h"
#include "game/player/Player.h"
#include "game/shell/Map.h"

namespace game {

using nlohmann::json;

namespace {

float Round2(float v) { return std::round(v * 100.0f) / 100.0f; }

/// The per-participant figures every list entry (and the player) carries.
void AddStats(json& entry, const IPlayer& p) {
    const ParticipantStats* s = ParticipantStats::Of(&p);
    entry["kills"] = s ? s->kills : 0;
    entry["deaths"] = s ? s->deaths : 0;
    entry["score"] = p.PlayerInfo() ? p.PlayerInfo()->Score : 0;
    entry["distance_m"] = s ? Round2(s->distance) : 0.0f;
    entry["longest_still_s"] = s ? Round2(s->longestStill) : 0.0f;
    entry["top_speed_mps"] = s ? Round2(s->topSpeed) : 0.0f;
}

}  // namespace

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
            if (Nextbot* bot = ref.Get()) {
                json e = {{"name", bot->PlayerInfo() ? bot->PlayerInfo()->Name : ""},
                          {"kind", bot->IsToilet() ? "Toilet" : bot->IsHelicopter() ? "Helicopter" : bot->Info().Name}};
                AddStats(e, *bot);
                const ParticipantStats* s = ParticipantStats::Of(bot);
                e["chase_s"] = s ? Round2(s->chaseSeconds) : 0.0f;
                e["top_chase_speed_mps"] = s ? Round2(s->topChaseSpeed) : 0.0f;
                e["chase_speed_mps"] = s && s->chaseSeconds > 0.0f ? Round2(s->chaseDistance / s->chaseSeconds) : 0.0f;
                e["longest_still_target_s"] = s ? Round2(s->longestStillWithTarget) : 0.0f;
                if (bot->IsHelicopter()) e["rockets"] = bot->RocketsFired;
                out["nextbots"].push_back(e);
            }
        for (const auto& ref : level->Humans)
            if (Human* h = ref.Get()) {
                json e = {{"name", h->PlayerInfo() ? h->PlayerInfo()->Name : ""}};
                AddStats(e, *h);
                out["humans"].push_back(e);
            }
    }
    if (Player* p = Player::Instance()) {
        const engine::Vector3 pos = p->GetTransform()->Position();
        out["player"] = {{"side", EnumName(p->PlayerType())}, {"health", p->Health()}, {"position", {pos.x, pos.y, pos.z}}};
        AddStats(out["player"], *p);
    } else {
        out["player"] = nullptr;
    }
    return out;
}

}  // namespace game

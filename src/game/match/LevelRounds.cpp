// The level's respawn routines and round bookkeeping: who comes back after a
// death and when, the living head count, and the record of each finished round.
#include "game/match/Level.h"

#include <algorithm>

#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"

namespace game {

using namespace engine;

const char* RoundWinnerName(RoundWinner winner) {
    switch (winner) {
        case RoundWinner::Humans: return "Humans";
        case RoundWinner::Nextbots: return "Nextbots";
        default: return "None";
    }
}

const char* RoundEndReasonName(RoundEndReason reason) {
    switch (reason) {
        case RoundEndReason::Wipeout: return "wipeout";
        case RoundEndReason::Mission: return "mission";
        default: return "time";
    }
}

float Level::RespawnDelay() {
    return CurrentSelection().map == MapType::Deathmatch ? 0.0f : Configuration::Data().NextbotRespawnTime();
}

namespace {
void RedrawHeadCount() {
    if (PlayerHud* hud = HudWindow()) hud->DrawDeathmathScore();
}
}  // namespace

// ---- Respawns ------------------------------------------------------------------------------------

void Level::RespawnNextbot(Nextbot* nextbot) {
    if (nextbot && GetGameObject()->ActiveInHierarchy()) StartRoutine(RespawnNextbotRoutine(Ref<Nextbot>(nextbot)));
}

Routine Level::RespawnNextbotRoutine(Ref<Nextbot> nextbot) {
    co_await Seconds(RespawnDelay());
    Nextbot* bot = nextbot.Get();
    if (!bot) co_return;
    const Vector3 point = _gameType != GameType::Normal ? GetRandomPointInZone(_nextbotsZone, false)
                                                        : GetRandomMapPoint(false);
    bot->SetHealth(100.0f);
    bot->GetGameObject()->SetActive(true);
    bot->ForceMoveToPoint(point);
    bot->StartMoving();
    RedrawHeadCount();
}

void Level::RespawnHuman(Human& human) {
    if (GetGameObject()->ActiveInHierarchy()) StartRoutine(RespawnHumanRoutine(Ref<Human>(&human)));
}

Routine Level::RespawnHumanRoutine(Ref<Human> human) {
    co_await Seconds(1.0f);
    if (!human) co_return;
    human->GetGameObject()->SetActive(false);
    co_await Seconds(RespawnDelay());
    if (!human) co_return;
    const Vector3 point = _gameType != GameType::Normal ? GetRandomPointInZone(_humansZone, true)
                                                        : GetRandomMapPoint(false);
    human->GetGameObject()->SetActive(true);
    human->SetHealth(100.0f);
    human->ForceMoveToPoint(point);
    human->SetEnabled(true);
    human->StartMoving();
    RedrawHeadCount();
}

// ---- Rounds --------------------------------------------------------------------------------------

Level::LivingCounts Level::CountLiving() const {
    LivingCounts c;
    for (const Ref<Human>& h : Humans)
        if (h && !h->IsDead()) ++c.humans;
    for (const Ref<Nextbot>& n : Nextbots)
        if (n && !n->IsDead()) ++c.nextbots;
    if (Player* p = Player::Instance(); p && !p->IsDead()) {
        if (p->PlayerType() == PlayerType::Human) ++c.humans;
        else ++c.nextbots;
    }
    return c;
}

RoundWinner Level::DecideRoundWinner() const {
    if (_gameType == GameType::Deathmatch) {
        LivingCounts ai = CountLiving();
        if (Player* p = Player::Instance(); p && !p->IsDead()) {
            if (p->PlayerType() == PlayerType::Human) --ai.humans;
            else --ai.nextbots;
        }
        return ai.humans >= ai.nextbots ? RoundWinner::Humans : RoundWinner::Nextbots;
    }
    const SideScores scores = CountSideScores();
    return scores.humans > scores.nextbots ? RoundWinner::Humans : RoundWinner::Nextbots;
}

Level::SideScores Level::CountSideScores() const {
    SideScores s;
    for (const Ref<Human>& h : Humans)
        if (h && h->PlayerInfo()) s.humans += h->PlayerInfo()->Score;
    for (const Ref<Nextbot>& n : Nextbots)
        if (n && n->PlayerInfo()) s.nextbots += n->PlayerInfo()->Score;
    if (Player* p = Player::Instance(); p && p->PlayerInfo()) {
        if (p->PlayerType() == PlayerType::Human) s.humans += p->PlayerInfo()->Score;
        else if (p->PlayerType() == PlayerType::Nextbot) s.nextbots += p->PlayerInfo()->Score;
    }
    return s;
}

const RoundRecord& Level::RecordRoundEnd(RoundEndReason reason, float durationS) {
    RoundRecord r;
    r.reason = reason;
    r.durationS = durationS;
    r.winner = reason == RoundEndReason::Mission ? RoundWinner::None : DecideRoundWinner();
    const SideScores scores = CountSideScores();
    r.humansScore = scores.humans;
    r.nextbotsScore = scores.nextbots;
    if (const Player* p = Player::Instance()) {
        int kills = p->KillsInMatch, deaths = p->DeathsInMatch;
        for (const RoundRecord& before : Rounds) {
            kills -= before.playerKills;
            deaths -= before.playerDeaths;
        }
        r.playerKills = std::max(0, kills);
        r.playerDeaths = std::max(0, deaths);
    }
    Rounds.push_back(r);
    return Rounds.back();
}

}  // namespace game

// The level's respawn routines: who comes back after a death and when.
#include "game/match/Level.h"

#include <algorithm>

#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"

namespace game {

using namespace engine;

// Brings agents back after a death: each request starts a routine on the level that waits, picks a
// point by game type, then restores activity, health and movement and redraws the head count. The
// routines hold Ref handles and test them after every wait, since the agent can be destroyed in
// the meantime. Two small switches also turn a round's winner and end reason into text, falling
// back to a default word for other values.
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
    // Both respawn routines use this delay, so the configured nextbot time applies to humans too.
    // Deathmatch adds no delay of its own.
    return CurrentSelection().map == MapType::Deathmatch ? 0.0f : Configuration::Data().NextbotRespawnTime();
}

namespace {
void RedrawHeadCount() {
    if (PlayerHud* hud = HudWindow()) hud->DrawDeathmathScore();
}
}  // namespace

// ---- Respawns ------------------------------------------------------------------------------------

void Level::RespawnNextbot(Nextbot* nextbot) {
    // While the level's object is inactive the request is dropped, not queued.
    if (nextbot && GetGameObject()->ActiveInHierarchy()) StartRoutine(RespawnNextbotRoutine(Ref<Nextbot>(nextbot)));
}

Routine Level::RespawnNextbotRoutine(Ref<Nextbot> nextbot) {
    co_await Seconds(RespawnDelay());
    Nextbot* bot = nextbot.Get();
    if (!bot) co_return;
    // The Normal game type draws from the whole map; every other type keeps the nextbot inside its
    // own zone.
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
    // The human stays active for the first second after the call and is hidden for the respawn
    // delay. In deathmatch that makes about 1 + 0 = 1 second in all.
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

}  // namespace game

// The level's side of AgentsHost: what computer participants ask of the match
// (status, points, the local player, respawns, sounds, quest events), and the
// human respawn routine.
#include "engine/core/Core.h"
#include "game/agents/Human.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/data/Actions.h"
#include "game/shell/Sounds.h"
#include "game/tools/NavMeshTools.h"
#include "game/player/PlayerUi.h"

namespace game {

using namespace engine;

StatusOfGame Level::AgentsGameStatus() const { return CurrentGameStatus(); }

IPlayer* Level::AgentsLocalPlayer() const { return Player::Instance(); }

// The HUD's wall vision switch comes with the HUD's action buttons; until then it is off.
bool Level::AgentsWallVisionOn() const { return false; }

void Level::AgentsHideBody(GameObject& body) { StartRoutine(HideBodyRoutine(Ref<GameObject>(&body))); }

// The leaderboard and the scoreboard share the scorer's GamePlayerInfo, so they see the new
// score as it is; the live leaderboard's re-sort comes with its window.
void Level::AgentsScoreChanged(IPlayer&) {}

void Level::AgentsQuestEvent(QuestType kind, const std::any& value) { Actions::Quests::Raise(kind, value); }

void Level::AgentsHumanDeathSound(AudioSource* source) {
    if (Sounds* sounds = Sounds::Instance()) sounds->PlaySound(Sounds::SoundType::HumanDead, 1.0f, source);
}

void Level::AgentsDeathmatchScoreChanged() {
    if (PlayerHud* hud = HudWindow()) hud->DrawDeathmathScore();
}

void Level::RespawnHuman(Human& human) { StartRoutine(RespawnHumanRoutine(Ref<Human>(&human))); }

Routine Level::HideBodyRoutine(Ref<GameObject> body) {
    co_await Seconds(1.0f);
    if (GameObject* o = body.Get()) o->SetActive(false);
}

Routine Level::RespawnHumanRoutine(Ref<Human> human) {
    co_await Seconds(1.0f);
    if (!human) co_return;
    human->GetGameObject()->SetActive(false);
    co_await Seconds(Configuration::Data().NextbotRespawnTime());
    if (!human) co_return;
    const Vector3 point = _gameType != GameType::Normal ? GetRandomPointInZone(_humansZone, true)
                                                        : GetRandomMapPoint(false);
    human->GetGameObject()->SetActive(true);
    human->SetHealth(100.0f);
    human->ForceMoveToPoint(point);
    human->SetEnabled(true);
    human->StartMoving();
    AgentsDeathmatchScoreChanged();
}

}  // namespace game

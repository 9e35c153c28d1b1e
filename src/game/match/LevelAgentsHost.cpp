// The level's side of AgentsHost: what computer participants ask of the match
// (status, points, the local player, respawns, sounds, quest events); the
// respawn routines themselves live in LevelRounds.cpp.
#include <algorithm>

#include "engine/core/Core.h"
#include "game/agents/Human.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/data/Actions.h"
#include "game/tools/Sounds.h"
#include "game/tools/NavMeshTools.h"
#include "game/player/PlayerUi.h"

namespace game {

using namespace engine;

StatusOfGame Level::AgentsGameStatus() const { return CurrentGameStatus(); }

IPlayer* Level::AgentsLocalPlayer() const { return Player::Instance(); }

// The HUD's wall vision switch comes with the HUD's action buttons; until then it is off.
bool Level::AgentsWallVisionOn() const {
    const PlayerHud* hud = HudWindow();
    return hud && hud->WallVisionActive();
}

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

Transform* Level::AgentsMapRoot() const { return GetTransform(); }

Transform* Level::AgentsSpawnPoint(PlayerType side) const {
    return side == PlayerType::Human ? PlayerSpawnPoint() : NextbotSpawnPoint();
}

void Level::AgentsRemoveNextbot(Nextbot& nextbot) {
    Nextbots.erase(std::remove_if(Nextbots.begin(), Nextbots.end(),
                                  [&](const Ref<Nextbot>& n) { return n.Get() == &nextbot; }),
                   Nextbots.end());
}

void Level::AgentsRemoveAlly(GameObject* ally) {
    Allies.erase(std::remove_if(Allies.begin(), Allies.end(),
                                [&](const Ref<GameObject>& a) { return !a.Get() || a.Get() == ally; }),
                 Allies.end());
}

Routine Level::HideBodyRoutine(Ref<GameObject> body) {
    co_await Seconds(1.0f);
    if (GameObject* o = body.Get()) o->SetActive(false);
}

}  // namespace game

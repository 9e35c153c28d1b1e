#include "game/agents/Nextbot.h"

#include <algorithm>

#include "engine/nav/Navigation.h"
#include "engine/render/Render.h"
#include "game/match/Level.h"
#include "game/match/MatchContent.h"
#include "game/shell/Map.h"

namespace game {

using namespace engine;

void Nextbot::OnCreate() {
    if (!_playerInfo) _playerInfo = std::make_shared<GamePlayerInfo>();
}

void Nextbot::Set(const NextbotInfoPreset& infoPreset, const Vector3& point, int id, bool /*playMusic*/) {
    _info = infoPreset;
    _id = id;
    _health = 100.0f;
    if (SpriteRenderer* face = GetComponentInChildren<SpriteRenderer>(true)) {
        face->sprite.texture = MatchTexture(infoPreset.Preview);
        face->sprite.uvMin = {0, 0};
        face->sprite.uvMax = {1, 1};
    }
    NavMeshAgent* agent = GetComponent<NavMeshAgent>();
    Map* map = Map::Instance();
    if (agent && map && map->CurrentLevel()) agent->agentTypeID = map->CurrentLevel()->NextbotsAgentType();
    GetTransform()->SetPosition(point);
    // Off the mesh (a deathmatch zone point may be) the agent stays where it was put.
    if (agent && agent->IsActiveAndEnabled()) agent->Warp(point);
}

void Nextbot::Death() {
    _health = 0.0f;
}

void Nextbot::GetDamage(float size, IPlayer* from) {
    if (IsDead()) return;
    _health = std::max(0.0f, _health - size);
    if (IsDead()) {
        if (from && from->PlayerInfo()) from->PlayerInfo()->Score += 1;
        Death();
    }
}

}  // namespace game

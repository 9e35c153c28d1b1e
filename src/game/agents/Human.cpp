#include "game/agents/Human.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"
#include "game/data/Saves.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/data/Actions.h"
#include "game/shell/Map.h"
#include "game/player/PlayerUi.h"

namespace game {

using namespace engine;

void Human::ForceMoveToPoint(const Vector3& point) {
    CharacterController* controller = GetComponent<CharacterController>();
    const bool wasEnabled = controller && controller->Enabled();
    if (wasEnabled) controller->SetEnabled(false);
    GetTransform()->SetPosition(point);
    if (wasEnabled) controller->SetEnabled(true);
}

void Human::SetNikname(const std::string& name, const Color& color) {
    ui::WorldText* label = GetComponentInChildren<ui::WorldText>(true);
    if (!label) return;
    label->SetText(name);
    if (ui::Text* text = label->Label()) text->color = color;
}

std::string Human::Nikname() const {
    ui::WorldText* label = GetComponentInChildren<ui::WorldText>(true);
    if (!label || !label->Label()) return {};
    return label->Label()->GetText();
}

void Human::Death() {
    const bool wasAlive = Enabled();
    _health = std::min(_health, 0.0f);
    if (wasAlive) _stats.deaths += 1;
    SetEnabled(false);
    Map* map = Map::Instance();
    // On every map but Deathmatch a dead human comes back; there it stays down until the
    // next round.
    if (Level* level = map ? map->CurrentLevel() : nullptr; level && level->CurrentGameType() != GameType::Deathmatch)
        level->RespawnHuman(*this);
    if (PlayerHud* hud = HudWindow()) hud->DrawDeathmathScore();
}

void Human::GetDamage(float size, IPlayer* from) {
    if (IsDead() || CurrentGameStatus() == StatusOfGame::RoundEnd) return;
    _health -= size;
    if (_health > 0.0f) return;
    if (from && from == static_cast<IPlayer*>(Player::Instance())) {
        Saves::PlayerScore += 1;
        const int experience = Configuration::Formulas::GetKillExperience();
        if (from->PlayerType() == game::PlayerType::Human) {
            Saves::PlayerHumanKills += experience;
        } else {
            Actions::Quests::Raise(QuestType::Kill, game::PlayerType::Human);
            Saves::PlayerNextbotKills += experience;
        }
    }
    CreditKill(from);
    Death();
}

}  // namespace game

// Layout (reference 1920x1080): a dark veil over the world, the title and the
// outcome line in the upper middle, the RESPAWN button below the centre.
#include "game/ui/match/RespawnWindow.h"

#include "game/data/Saves.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/shell/Map.h"

namespace game {

using namespace engine;
using namespace engine::ui;

RespawnWindow* RespawnWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("RespawnWindow", canvasRoot);
    root->StretchToParent();
    auto* window = root->GetGameObject()->AddComponent<RespawnWindow>();
    Image* veil = UIFactory::Panel(root, Color(0.02f, 0.02f, 0.05f, 0.55f));
    veil->GetComponent<RectTransform>()->StretchToParent();

    Text* title = UIFactory::Label(root, "", 96, true, TextAnchor::MiddleCenter);
    title->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {1400, 140});
    title->color = Color::Bytes(255, 230, 90);
    title->outline = true;
    window->_title.Reset(title);
    Text* outcome = UIFactory::Label(root, "", 56, true, TextAnchor::MiddleCenter);
    outcome->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {1400, 90});
    outcome->color = Color::Bytes(255, 255, 255);
    outcome->outline = true;
    window->_outcome.Reset(outcome);

    Button* respawn = UIFactory::TextButton(root, "RESPAWN", Color::Bytes(90, 200, 110));
    respawn->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {460, 170});
    Ref<RespawnWindow> self(window);
    respawn->onClick.Subscribe([self] { if (RespawnWindow* w = self.Get()) w->ClickRespawn(); });
    window->_respawnButton.Reset(respawn);

    root->GetGameObject()->SetActive(false);
    return window;
}

void RespawnWindow::Show(bool roundEnd) {
    _roundEnd = roundEnd;
    WindowCore::Show();
    if (Button* b = _respawnButton.Get()) b->GetGameObject()->SetActive(!roundEnd);
    std::string outcome;
    if (roundEnd) {
        Map* map = Map::Instance();
        Level* level = map ? map->CurrentLevel() : nullptr;
        if (level && !level->Rounds.empty()) {
            const RoundRecord& r = level->Rounds.back();
            outcome = r.winner == RoundWinner::None ? "NO WINNER" : Format("{0} WIN", r.winner == RoundWinner::Humans ? "HUMANS" : "NEXTBOTS");
        }
        // The round's kills and rank experience reach the disk now.
        Saves::Save();
    }
    if (Text* t = _title.Get()) t->SetText(roundEnd ? "ROUND OVER" : "YOU DIED");
    if (Text* t = _outcome.Get()) t->SetText(outcome);
}

void RespawnWindow::ClickRespawn() {
    if (_roundEnd) return;
    Hide();
    if (Player* p = Player::Instance(); p && p->IsDead()) p->Respawn();
}

}  // namespace game

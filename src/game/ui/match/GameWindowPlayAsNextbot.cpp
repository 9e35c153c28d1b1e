// The HUD's play-as-nextbot offer: a button (under the health readout) that a
// layout may show; a watched video turns the player into a nextbot in a new round.
#include "game/services/AdManager.h"
#include "game/ui/Interface.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

void GameWindow::BuildPlayAsNextbot(RectTransform* root) {
    Button* b = UIFactory::TextButton(root, "PLAY AS NEXTBOT", Color::Bytes(230, 90, 80));
    b->GetGameObject()->SetName("PlayAsNextbot");
    b->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, {200, -210}, {360, 144});
    Ref<GameWindow> self(this);
    b->onClick.Subscribe([self] { if (GameWindow* w = self.Get()) w->PlayAsNextbot(); });
    _playAsNextbotButton.Reset(b);
    b->GetGameObject()->SetActive(false);
}

void GameWindow::ShowPlayAsNextbot(bool /*active*/) {
    if (Button* b = _playAsNextbotButton.Get()) b->GetGameObject()->SetActive(false);
}

void GameWindow::PlayAsNextbot() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<GameWindow> self(this);
    ads->ShowRewardedVideo("PlayAsNextbot", [self] {
        Interface* ui = Interface::Instance();
        if (RespawnWindow* w = ui ? ui->Windows().Respawn.Get() : nullptr) w->PlayAsNextbotRespawn();
        if (GameWindow* hud = self.Get()) hud->ShowPlayAsNextbot(false);
    });
}

}  // namespace game

/*
 * Answers queries about the match UI through PlayerUi::Instance(), looked up afresh on each call,
 * with a fallback when there is none; HudWindow's fallback is null, so its callers must check.
 */
#include "game/player/PlayerUi.h"

namespace game {

MatchSelection CurrentSelection() {
    PlayerUi* ui = PlayerUi::Instance();
    return ui ? ui->Selection() : MatchSelection{};
}

PlayerHud* HudWindow() {
    PlayerUi* ui = PlayerUi::Instance();
    return ui ? ui->Hud() : nullptr;
}

bool LoadingWindowOpen() {
    PlayerUi* ui = PlayerUi::Instance();
    return ui && ui->LoadingOpen();
}

bool HudWindowOpen() {
    PlayerUi* ui = PlayerUi::Instance();
    return ui && ui->HudOpen();
}

StatusOfGame CurrentGameStatus() {
    PlayerUi* ui = PlayerUi::Instance();
    return ui ? ui->GameStatus() : StatusOfGame::Menu;
}

bool SandboxMapSelected() {
    // Without a UI, the default MatchSelection's map decides.
    const MapType map = CurrentSelection().map;
    return map == MapType::Sandbox || map == MapType::SandboxLonegrass;
}

}  // namespace game

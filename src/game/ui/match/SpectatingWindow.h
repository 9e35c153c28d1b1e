#pragma once
/// The spectating window of a dead deathmatch player: the view switches to the
/// map's overview camera, a rewarded video offers a respawn for 5 seconds (a
/// ring of time runs down on its button), then the player may start a new round
/// or leave for the menu. A round end closes it. Registered in Interface::Windows().
#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"

namespace game {

class SpectatingWindow : public WindowCore {
public:
    /// Builds the window under `canvasRoot`, hidden.
    static SpectatingWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Seconds the respawn-by-video offer lasts.
    static constexpr float OfferSeconds = 5.0f;

    /// Opens the window (ignored while the respawn window is open): the offer, the
    /// overview camera, a normal screen colour.
    void Show() override;
    /// Closes the window and the overview camera.
    void Hide() override;
    /// The rewarded video "DeathmatchRespawn"; once watched, the player respawns in the
    /// same round. An unavailable video changes nothing.
    void Respawn();
    /// A new round with the current side.
    void RestartRound();
    /// Leaves the match for the menu.
    void GoToMenu();

    void Update() override;

    /// Offer time left, 0..1 of OfferSeconds.
    float OfferLeft() const { return _remaining / OfferSeconds; }
    engine::ui::Button* RespawnAdButton() const { return _respawnAdButton.Get(); }
    engine::ui::Button* StartNewRoundButton() const { return _startNewRoundButton.Get(); }
    engine::ui::Button* MenuButton() const { return _menuButton.Get(); }
    /// The button is shown.
    static bool Shown(const engine::ui::Button* b);

private:
    engine::Ref<engine::ui::Image> _respawnAdTimer;
    engine::Ref<engine::ui::Button> _respawnAdButton, _startNewRoundButton, _menuButton;
    float _remaining = 0.0f;
    bool _offerOver = true;
};

}  // namespace game

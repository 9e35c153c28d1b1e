#pragma once
/// The respawn and round-end window. Opened without arguments when the local
/// player died on an ordinary map: its RESPAWN button brings the player back.
/// Opened with `roundEnd` by the round clock when a round is over: it shows the
/// round's outcome, which the level has recorded, and writes the saved state (a
/// round end is a safe point). The round rewards and the next-round and menu
/// choices build on it. Registered in Interface::Windows().
#include <string>

#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"

namespace game {

class RespawnWindow : public WindowCore {
public:
    /// Builds the window under `canvasRoot`, hidden.
    static RespawnWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// The player died: shows the RESPAWN button.
    void Show() override { Show(false); }
    /// `roundEnd`: the round is over (outcome shown, saved state written); otherwise the
    /// player died and may respawn.
    void Show(bool roundEnd);
    /// True while it shows a finished round.
    bool RoundEndShown() const { return _roundEnd; }
    /// RESPAWN: the local player comes back and the window closes.
    void ClickRespawn();

    engine::ui::Button* RespawnButton() const { return _respawnButton.Get(); }
    /// The title line ("YOU DIED", "ROUND OVER") and the outcome line under it.
    std::string TitleText() const { return _title ? _title->GetText() : std::string(); }
    std::string OutcomeText() const { return _outcome ? _outcome->GetText() : std::string(); }

private:
    bool _roundEnd = false;
    engine::Ref<engine::ui::Text> _title;
    engine::Ref<engine::ui::Text> _outcome;
    engine::Ref<engine::ui::Button> _respawnButton;
};

}  // namespace game

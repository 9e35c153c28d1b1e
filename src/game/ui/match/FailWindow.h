#pragma once
/// The mission-failed window: opened when the local player dies on a mission
/// map. It ends play (the round-end status), names the waves survived, and
/// offers RESTART (the mission again from its first wave) or MENU.
/// Registered in Interface::Windows().
#include <string>

#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"

namespace game {

class FailWindow : public WindowCore {
public:
    /// Builds the window under `canvasRoot`, hidden.
    static FailWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Status RoundEnd, a failure pulse, the level told the mission is lost; shows.
    void Show() override;
    void Hide() override;
    /// A light pulse, the window closes and the mission map is loaded again.
    void Restart();
    /// Back to the menu (the round-end window's way out).
    void Menu();

    engine::ui::Button* RestartButton() const { return _restartButton.Get(); }
    engine::ui::Button* MenuButton() const { return _menuButton.Get(); }
    std::string TitleText() const { return _title ? _title->GetText() : std::string(); }
    std::string SurvivedWavesText() const { return _survivedWaves ? _survivedWaves->GetText() : std::string(); }

private:
    engine::Ref<engine::ui::Text> _title, _survivedWaves;
    engine::Ref<engine::ui::Button> _restartButton, _menuButton;
};

}  // namespace game

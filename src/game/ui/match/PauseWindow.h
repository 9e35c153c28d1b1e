#pragma once
/// The pause overlay of a match: Escape, a gamepad's Start or a phone's back
/// gesture opens it over the HUD (so does the window losing the focus), and it
/// stops the game's time while open. "Resume" (or Escape again) goes back to
/// the match, "Back to menu" leaves it, "Settings" opens the settings window
/// over it. Registered in Interface::Windows().
#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"

namespace game {

class PauseWindow : public WindowCore {
public:
    /// Builds the overlay under `canvasRoot`, hidden, and returns it.
    static PauseWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Opens the overlay and freezes the game's time (the time scale in force is kept).
    void Show() override;
    /// Closes it and gives the time back.
    void Hide() override;
    /// Back to the match.
    void Resume();
    /// Leaves the match for the main menu: the map goes, the HUD hides, the menu shows.
    void BackToMenu();

    engine::ui::Button* ResumeButton() const { return _resume.Get(); }
    engine::ui::Button* SettingsButton() const { return _settings.Get(); }
    engine::ui::Button* MenuButton() const { return _menu.Get(); }

    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    float _timeScaleBefore = 1.0f;
    int64_t _openedFrame = -1, _closedFrame = -1;
    engine::Ref<engine::ui::Button> _resume, _settings, _menu;
};

}  // namespace game

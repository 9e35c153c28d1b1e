#pragma once
/// The settings window: sound, vibration, camera sensitivity, field of view,
/// invert look and graphics quality. Every change is applied at once; closing the
/// window stores the choices and writes them to disk. During a match it also
/// offers the way back to the menu. Registered in Interface::Windows().
#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"

namespace game {

class SettingsWindow : public WindowCore {
public:
    /// Ranges of the two sliders.
    static constexpr float kMinSensitivity = 0.02f, kMaxSensitivity = 1.0f;
    static constexpr float kMinFieldOfView = 50.0f, kMaxFieldOfView = 100.0f;

    /// Builds the window under `canvasRoot` (hidden) and returns it.
    static SettingsWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Opens the window with the saved choices; the menu button shows only during a match.
    void Show() override;
    /// Closes the window, then Save (a window that is not open is left alone).
    void Hide() override;
    /// The controls into Saves, applied (Settings::UpdateSettings) and written.
    void Save();
    /// Ends the match and returns to the menu, then Hide.
    void GoToMenu();
    /// Opens the privacy-policy page.
    void OpenPrivacy();

    engine::ui::Toggle* SoundsToggle() const { return _sounds.Get(); }
    engine::ui::Toggle* VibroToggle() const { return _vibro.Get(); }
    engine::ui::Toggle* InvertToggle() const { return _invertLook.Get(); }
    engine::ui::Slider* SensitivitySlider() const { return _cameraSensitivity.Get(); }
    engine::ui::Slider* FieldOfViewSlider() const { return _fieldOfView.Get(); }
    /// The graphics choice for a GraphicsQuality value (0 Auto .. 3 High).
    engine::ui::Toggle* QualityToggle(int quality) const;
    engine::GameObject* MenuButton() const { return _menuButton.Get(); }
    engine::ui::Button* CloseButton() const { return _close.Get(); }
    engine::ui::Button* PrivacyButton() const { return _privacy.Get(); }
    engine::ui::RectTransform* WindowRoot() const { return _windowRoot.Get(); }

private:
    /// The controls into Saves and applied, without writing to disk.
    void Apply();
    void RedrawValues();
    engine::Ref<engine::ui::Toggle> _sounds, _vibro, _invertLook;
    engine::Ref<engine::ui::Slider> _cameraSensitivity, _fieldOfView;
    engine::Ref<engine::ui::Toggle> _quality[4];
    engine::Ref<engine::ui::Text> _sensitivityValue, _fieldOfViewValue;
    engine::Ref<engine::GameObject> _menuButton;
    engine::Ref<engine::ui::Button> _close, _privacy;
    engine::Ref<engine::ui::RectTransform> _windowRoot;
    /// Controls are being filled from Saves: their change events apply nothing.
    bool _filling = false;
};

}  // namespace game

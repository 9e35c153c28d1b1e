#pragma once
/// Applies the sound and vibration choices to the running game. A scene
/// singleton; it applies them when created and again when the settings window
/// saves new choices.
///
/// The audio listener and the haptics switch are reached through hooks so this
/// class does not depend on the audio module: the app installs them at start-up
/// (until then a choice is only remembered).
#include <functional>

#include "engine/core/Singleton.h"

namespace game {

class Settings : public engine::Singleton<Settings> {
public:
    /// Sets the global listener volume (0..1).
    static inline std::function<void(float)> SetListenerVolume;
    /// Turns haptic feedback on or off.
    static inline std::function<void(bool)> SetHapticsEnabled;
    /// Opens the settings window.
    static inline std::function<void()> ShowSettingsWindow;

    void Awake() override;
    /// Loads the saved state if needed; listener volume 1 with Sounds on and 0
    /// with it off; haptics on exactly when Vibro is set.
    static void UpdateSettings();
    /// Opens the settings window.
    void Show();
};

}  // namespace game

#pragma once
/// Applies the sound and vibration choices to the running game: the global
/// listener volume and the haptics switch. A scene singleton; it applies them
/// when created and again when the settings window saves new choices.
#include "engine/core/Core.h"

namespace game {

class Settings : public engine::Singleton<Settings> {
public:
    void Awake() override;

    /// Loads the saved state if needed; sets the listener volume to 1 with
    /// Sounds on and 0 with it off, and turns haptics on exactly when Vibro is set.
    static void UpdateSettings();
    /// The haptics switch: game code vibrates only while it is on.
    static bool HapticsEnabled() { return _hapticsEnabled; }
    /// A short vibration when haptics are on (a no-op on devices without them).
    static void Vibrate();
    /// Opens the settings window.
    void Show();

private:
    static inline bool _hapticsEnabled = true;
};

}  // namespace game

#pragma once
/// Applies the sound and vibration choices to the running game: the global
/// listener volume and the haptics switch. A scene singleton; it applies them
/// when created and again when the settings window saves new choices. The
/// graphics quality sets the renderer's world scale (RenderScaleSettings).
#include "engine/core/Core.h"

namespace game {

/// How much of the window's resolution the world is drawn at (Saves::State().GraphicsQuality).
enum class GraphicsQuality { Auto = 0, Low = 1, Medium = 2, High = 3 };

class Settings : public engine::Singleton<Settings> {
public:
    void Awake() override;

    /// Loads the saved state if needed; sets the listener volume to 1 with
    /// Sounds on and 0 with it off, turns haptics on exactly when Vibro is set, and
    /// hands the graphics quality to the renderer (Auto, or a fixed world scale).
    static void UpdateSettings();
    /// The haptics switch: game code vibrates only while it is on.
    static bool HapticsEnabled() { return _hapticsEnabled; }
    /// A short vibration when haptics are on (a no-op on devices without them).
    static void Vibrate();
    /// The world's resolution scale for a quality (Auto: 0, the renderer decides).
    static float WorldScale(GraphicsQuality quality);
    /// The scale the last UpdateSettings chose (0: the renderer's Auto).
    static float ChosenWorldScale() { return _worldScale; }
    /// Opens the settings window.
    void Show();

private:
    static inline bool _hapticsEnabled = true;
    static inline float _worldScale = 0.0f;
};

}  // namespace game

#pragma once
/// Saves the player's state when the application quits, is paused, loses focus,
/// or when this helper is destroyed. One lives on the persistent object
/// "[Orbel/Saves.Helper]". Only one helper reacts at a time: a second copy
/// (added by mistake) stays silent, so each moment saves once.
#include "engine/core/Core.h"

namespace game {

class GameStatusHelper : public engine::Component {
public:
    /// Creates the helper once, in the current scene (nothing when there is none).
    static void Create();
    /// True while a helper exists.
    static bool Created();
    /// The save of a quit, once per quit whoever asks first (the match report asks
    /// before it is written, so that it counts this save).
    static void SaveForQuit();

    void Awake() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;
};

}  // namespace game

#pragma once
/// Where the game hears from: put one on the active camera. The most recently
/// enabled active listener is the one in use. The global volume and pause act on
/// every sound, listener or not.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    /// Master volume of everything heard, 0..1 (0 silences all; clamped when used).
    static inline float volume = 1.0f;
    /// Pauses every sound (its time stops); false resumes them.
    static inline bool pause = false;

    /// The listener in use in the current scene, or nullptr.
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

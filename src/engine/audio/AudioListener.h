#pragma once
/// Where the game hears from: put one on the active camera. The most recently
/// enabled active listener is the one in use. The master volume and pause act on
/// every sound of the scene, listener or not; they belong to the scene's audio
/// system, so a new scene starts at full volume, not paused.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    /// Master volume of everything the current scene plays, 0..1 (0 silences all;
    /// clamped when used). 1 without a scene.
    static float Volume();
    static void SetVolume(float volume);
    /// Pauses every sound of the current scene (its time stops); false resumes them.
    static bool Paused();
    static void SetPause(bool pause);

    /// The listener in use in the current scene, or nullptr.
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

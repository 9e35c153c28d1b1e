#pragma once
/// The process-wide service registry through which weapon parts find the
/// current player character and play delayed one-shot sounds.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace engine {
class AudioClip;
}

namespace game {

class Character;

/// Remembers the character of the local player (the last one set wins).
class GameModeService {
public:
    /// Stores `character` as the current player character (null clears it).
    void ForceSet(Character* character);
    /// The current player character, or nullptr once it is gone.
    Character* GetPlayerCharacter() const;

private:
    engine::Ref<engine::Component> _character;
};

/// How a one-shot sound is played.
struct AudioSettings {
    float volume = 1.0f;
    /// 0: a 2D sound; 1: fully positional.
    float spatialBlend = 0.0f;
    /// Playback speed and pitch (1: as recorded).
    float pitch = 1.0f;
};

/// Plays clips once, later, on temporary sources that destroy themselves.
class AudioManagerService {
public:
    /// Plays `clip` once after `delay` seconds on a temporary source at the world
    /// origin (2D by default); the source is destroyed when the clip ends. A null clip does nothing.
    void PlayOneShotDelayed(std::shared_ptr<const engine::AudioClip> clip, const AudioSettings& settings,
                            float delay = 0.0f);
    /// Hears every sound handed over (its clip's name, settings and delay): the tests listen here.
    std::function<void(const std::string& clip, const AudioSettings& settings, float delay)> played;
};

/// The registry: created on first use, lives for the whole process.
class ServiceLocator {
public:
    static ServiceLocator& Current();
    GameModeService& GameMode() { return _gameMode; }
    AudioManagerService& AudioManager() { return _audio; }

private:
    GameModeService _gameMode;
    AudioManagerService _audio;
};

}  // namespace game

#pragma once
/// Interface and event sounds played on one 2D source (or on a given source):
/// deaths, new ranks, the fortune wheel. A scene singleton.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

namespace game {

class Sounds : public engine::Singleton<Sounds> {
public:
    enum class SoundType : int {
        PlayerDead = 0,
        HumanDead = 1,
        NewRankHuman = 2,
        NewRankNextbot = 3,
        RouletteClick = 4,
        RouletteReward = 5,
        /// A button of a window was pressed / a window was closed.
        UiClick = 6,
        UiBack = 7,
    };
    /// One entry of the scene data: a type and the clips it picks from.
    struct SoundPreseet {
        SoundType Type = SoundType::PlayerDead;
        std::vector<std::shared_ptr<const engine::AudioClip>> Clips;
    };

    /// Scene data: the presets, in order (set before the object wakes).
    void SetPresets(std::vector<SoundPreseet> sounds) { _sounds = std::move(sounds); }
    /// The game's presets from the generated sounds.
    static std::vector<SoundPreseet> DefaultPresets();

    void Awake() override;

    /// Plays one clip of the type, picked uniformly at random, once at `volume`
    /// on the main source (re-acquired if it was lost), over whatever it plays.
    void PlaySound(SoundType type, float volume);
    /// Same on the given source.
    void PlaySound(SoundType type, float volume, engine::AudioSource* source);

private:
    std::vector<SoundPreseet> _sounds;
    std::map<SoundType, std::vector<std::shared_ptr<const engine::AudioClip>>> _soundsList;
    engine::Ref<engine::AudioSource> _mainSource;
};

}  // namespace game

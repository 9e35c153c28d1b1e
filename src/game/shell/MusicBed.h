#pragma once
/// The quiet music under the game: one looping bed for the menu and one per map, on its
/// own 2D source. A scene singleton; the map host switches it as the lobby shows or a map loads.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

class MusicBed : public engine::Singleton<MusicBed> {
public:
    /// The bed's loudness: low, under gunfire, steps and the nextbots' own songs.
    static constexpr float Volume = 0.22f;

    /// The bed of the menu ("Sounds/Music/Menu").
    static std::string MenuClip() { return "Sounds/Music/Menu"; }
    /// The bed of a map; a mission plays its map's ("Sounds/Music/Map_BigCity" for both cities).
    static std::string MapClip(MapType map);

    /// Loops the named clip from its start, unless it is the one already playing. A clip that
    /// cannot be loaded stops the music (logged once per name) and is never an error for the game.
    void Play(const std::string& clipName);
    /// Silence until the next Play.
    void Stop();
    /// The clip now looping (empty when silent).
    const std::string& Playing() const { return _playing; }

    void Awake() override;

private:
    engine::AudioSource* Source();
    engine::Ref<engine::AudioSource> _source;
    std::string _playing;
};

}  // namespace game

/*
 * Maps each sound type to its clips and plays a random one as a one-shot. Awake builds the lookup
 * from the presets, so presets set after it have no effect. The shorter PlaySound finds or adds a
 * source, then hands over to the longer one, which picks the clip.
 */
#include "game/tools/Sounds.h"

#include "engine/resources/Resources.h"

namespace game {

using namespace engine;

std::vector<Sounds::SoundPreseet> Sounds::DefaultPresets() {
    auto clips = [](std::initializer_list<const char*> names) {
        std::vector<std::shared_ptr<const AudioClip>> out;
        // A clip that does not load is left out, so a type may end up with an empty list, which
        // PlaySound logs.
        for (const char* n : names)
            if (auto c = Resources::LoadClip(n)) out.push_back(c);
        return out;
    };
    return {
        {SoundType::PlayerDead, clips({"Sounds/Player/Death"})},
        {SoundType::HumanDead, clips({"Sounds/Humans/Death_0", "Sounds/Humans/Death_1"})},
        {SoundType::NewRankHuman, clips({"Sounds/Ranks/NewRank_Human"})},
        {SoundType::NewRankNextbot, clips({"Sounds/Ranks/NewRank_Nextbot"})},
        {SoundType::RouletteClick, clips({"Sounds/Wheel/Tick"})},
        {SoundType::RouletteReward, clips({"Sounds/Wheel/Reward"})},
        {SoundType::UiClick, clips({"Sounds/UI/Click"})},
        {SoundType::UiBack, clips({"Sounds/UI/Back"})},
    };
}

void Sounds::Awake() {
    // Each type once: a later preset of the same type is ignored.
    for (const SoundPreseet& preset : _sounds)
        if (!_soundsList.contains(preset.Type)) _soundsList.emplace(preset.Type, preset.Clips);
    _mainSource.Reset(GetComponent<AudioSource>());
}

void Sounds::PlaySound(SoundType type, float volume) {
    if (!_mainSource) {
        AudioSource* source = GetComponent<AudioSource>();
        if (!source) source = GetGameObject()->AddComponent<AudioSource>();
        _mainSource.Reset(source);
    }
    PlaySound(type, volume, _mainSource.Get());
}

void Sounds::PlaySound(SoundType type, float volume, AudioSource* source) {
    auto it = _soundsList.find(type);
    if (it == _soundsList.end() || it->second.empty())
        return Log::Failed("Sounds: no clip for sound type {0}", int(type));
    if (!source) return;
    const auto& clips = it->second;
    // The upper bound is excluded: two clips give index 0 or 1. The empty check above keeps the
    // range from being empty.
    source->PlayOneShot(clips[size_t(Random::Range(0, int(clips.size())))], volume);
}

}  // namespace game

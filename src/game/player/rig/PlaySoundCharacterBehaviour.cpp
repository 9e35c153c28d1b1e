/*
 * Plays a character or weapon sound when an animator state is entered. The behaviour is registered
 * under its name, takes its sound type and delay from JSON arguments, and on entry looks up the
 * player, picks a clip and hands it to the audio manager with the delay. Variations and fire pitch
 * draw from one private random generator.
 */
#include "game/player/rig/PlaySoundCharacterBehaviour.h"

#include <random>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/player/Character.h"
#include "game/player/weapons/Inventory.h"

namespace game {

namespace {

using Type = PlaySoundCharacterBehaviour::SoundType;

// The index of a name is cast straight to `SoundType`, so the order here must match the enum.
constexpr std::string_view kNames[] = {"GrenadeThrow", "Melee", "Holster", "Unholster", "Reload", "ReloadEmpty",
                                       "ReloadOpen", "ReloadInsert", "ReloadClose", "Fire", "FireEmpty", "BoltAction"};

/// The sounds' own dice: picking a shot's variation never moves the game's random stream.
std::minstd_rand& Dice() {
    // The fixed seed gives the same sequence of picks in every run, shared by all instances.
    static std::minstd_rand dice(0x5eed);
    return dice;
}

std::shared_ptr<const engine::AudioClip> AnyOf(const std::vector<std::shared_ptr<const engine::AudioClip>>& list) {
    // Must come first: on an empty list, size() - 1 would wrap round to a huge index.
    if (list.empty()) return nullptr;
    return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(Dice())];
}

}  // namespace

void PlaySoundCharacterBehaviour::Register() {
    engine::StateMachineBehaviour::Register<PlaySoundCharacterBehaviour>("PlaySoundCharacterBehaviour");
}

// Absent keys keep their current values. A bad delay or an unknown type is logged and likewise
// changes nothing; a delay of 0 is accepted.
void PlaySoundCharacterBehaviour::Configure(const nlohmann::json& arguments) {
    if (!arguments.is_object()) return;
    if (auto d = arguments.find("delay"); d != arguments.end()) {
        if (d->is_number() && d->get<float>() >= 0.0f) delay = d->get<float>();
        else engine::Log::Errorf("PlaySoundCharacterBehaviour: bad delay {0}", d->dump());
    }
    if (auto t = arguments.find("soundType"); t != arguments.end()) {
        const std::string name = t->is_string() ? t->get<std::string>() : t->dump();
        bool known = false;
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (kNames[i] == name) {
                soundType = Type(i);
                known = true;
            }
        if (!known) engine::Log::Errorf("PlaySoundCharacterBehaviour: unknown sound type {0}", name);
    }
}

// Returns null when there is no weapon or the list is empty. Throw and melee clips belong to the
// character, so they are chosen before the weapon is needed. `pitch` is reset to 1 first, and only
// `Fire` varies it.
std::shared_ptr<const engine::AudioClip> PlaySoundCharacterBehaviour::ClipFor(SoundType type, const Character& character,
                                                                             float& pitch) {
    pitch = 1.0f;
    if (type == Type::GrenadeThrow) return AnyOf(character.audioClipsGrenadeThrow);
    if (type == Type::Melee) return AnyOf(character.audioClipsMelee);
    const auto* inventory = dynamic_cast<const Inventory*>(character.GetInventory());
    const Weapon* w = inventory ? inventory->GetEquippedWeapon() : nullptr;
    if (!w) return nullptr;
    switch (type) {
        case Type::Holster: return w->audioClipHolster;
        case Type::Unholster: return w->audioClipUnholster;
        case Type::Reload: return w->audioClipReload;
        case Type::ReloadEmpty: return w->audioClipReloadEmpty;
        case Type::ReloadOpen: return w->audioClipReloadOpen;
        case Type::ReloadInsert: return w->audioClipReloadInsert;
        case Type::ReloadClose: return w->audioClipReloadClose;
        case Type::FireEmpty: return w->audioClipFireEmpty;
        case Type::BoltAction: return w->audioClipBoltAction;
        case Type::Fire:
            pitch = std::uniform_real_distribution<float>(1.0f - kFirePitchSpread, 1.0f + kFirePitchSpread)(Dice());
            return AnyOf(w->audioClipsFire);
        default: return nullptr;
    }
}

void PlaySoundCharacterBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    // Character and inventory are looked up together and kept; the search is repeated only while
    // the character reference is empty.
    if (!playerCharacter.Get()) {
        Character* c = ServiceLocator::Current().GameMode().GetPlayerCharacter();
        playerCharacter.Reset(c);
        playerInventory.Reset(c ? dynamic_cast<Inventory*>(c->GetInventory()) : nullptr);
    }
    const Character* character = playerCharacter.Get();
    // An equipped weapon is required for every type here, including the throw and melee sounds
    // that `ClipFor` takes from the character.
    if (!character || !playerInventory.Get() || !playerInventory->GetEquippedWeapon()) return;
    if (soundType == Type::FireEmpty && character->owner.Type() == PlayerType::SuperTitan) return;
    float pitch = 1.0f;
    auto clip = ClipFor(soundType, *character, pitch);
    if (!clip) return;
    // Works on a copy, so one shot's random pitch doesn't stay in the configured settings.
    AudioSettings settings = audioSettings;
    settings.pitch = pitch;
    ServiceLocator::Current().AudioManager().PlayOneShotDelayed(std::move(clip), settings, delay);
}

}  // namespace game

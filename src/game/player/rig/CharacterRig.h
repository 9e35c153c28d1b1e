#pragma once
/// Builds the first-person rig of a player object: the capsule, `Character`,
/// `Movement` and the camera look on the object; the world and weapon cameras
/// with their motion appliers and motions; the hands; and the inventory with
/// empty hands and the 18 weapon models (tunables from the weapon table, assets/content/weapons.json, as the content build writes them).
#include "engine/core/Core.h"

namespace game {

class Character;

struct CharacterRigOptions {
    /// Eye height above the body's origin, metres.
    float eyeHeight = 1.6f;
    /// Build the weapon models (tests of movement alone skip them).
    bool weapons = true;
    /// Build the cameras (headless tests may skip them; the character then never fires).
    bool cameras = true;
};

/// Layer of the first-person hands and weapons (drawn by the weapon camera only).
inline constexpr int FirstPersonLayer = 8;

/// Adds the rig to `player` and returns its character.
Character* BuildCharacterRig(engine::GameObject* player, const CharacterRigOptions& options = {});

/// Builds the hands, the inventory (empty hands and, with `weapons`, the 18 weapon
/// models), the first-person animator, the lowered weapon and the motions of an
/// existing character under `handsParent`; `camObject` is the world camera's object.
/// `cameraMotions` false leaves the camera's placement to its owner and hides the hands
/// (the titan's fixed camera and invisible gun).
void BuildFirstPersonRig(Character* character, engine::GameObject* camObject, engine::Transform* handsParent,
                         bool weapons = true, bool cameraMotions = true);

/// Builds one inventory weapon of slot `slot` (1..18) under `inventory`.
engine::GameObject* BuildWeapon(engine::Transform* inventory, int slot, engine::Transform* camera,
                                engine::GameObject* player);

/// The model of the weapon of slot `slot` (1..18) on its own, wearing its default skin,
/// centred on a new object under `parent` (layer 0, nothing to fire): the store's showcase.
/// nullptr when the slot is unknown or its model cannot be loaded.
engine::GameObject* BuildWeaponShowcase(engine::Transform* parent, int slot);

}  // namespace game

#pragma once
/// The player's weapons: every Weapon among the inventory object's children,
/// exactly one active. A weapon is addressed by its index (the weapon id);
/// index 0 is empty hands.
#include <vector>

#include "engine/core/Core.h"
#include "game/player/weapons/Weapon.h"

namespace game {

class InventoryBehaviour : public engine::Component {
public:
    virtual void Init(int equippedAtStart) = 0;
    /// Equips weapon `index`; returns the equipped weapon (unchanged when refused).
    virtual WeaponBehaviour* Equip(int index, bool activeView) = 0;
    virtual WeaponBehaviour* GetEquipped() const = 0;
    virtual int GetEquippedIndex() const = 0;
};

class Inventory final : public InventoryBehaviour {
public:
    /// Collects the weapons (inactive ones too, in child order), deactivates them, equips `start`.
    void Init(int equippedAtStart) override;
    /// Nothing happens for an empty inventory, an index past the last weapon, a
    /// negative one or the one already equipped. `activeView` false hides every
    /// mesh under the weapon (it still works).
    WeaponBehaviour* Equip(int index, bool activeView) override;
    WeaponBehaviour* GetEquipped() const override { return equipped.Get(); }
    Weapon* GetEquippedWeapon() const { return equipped.Get(); }
    int GetEquippedIndex() const override { return equippedIndex; }
    const std::vector<engine::Ref<Weapon>>& Weapons() const { return weapons; }

    std::vector<engine::Ref<Weapon>> weapons;
    engine::Ref<Weapon> equipped;
    int equippedIndex = -1;
};

}  // namespace game

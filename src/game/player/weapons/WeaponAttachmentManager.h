#pragma once
/// A weapon's attachments: for each kind (scope, muzzle, laser, grip, magazine)
/// an index into its candidates, optionally picked at random on creation. The
/// magazine list is the weapon's ammunition: the loaded one and the spares.
#include <functional>
#include <vector>

#include "engine/core/Core.h"
#include "game/player/weapons/Magazine.h"
#include "game/player/weapons/Scope.h"

namespace game {

class WeaponAttachmentManagerBehaviour : public engine::Component {
public:
    virtual ScopeBehaviour* GetEquippedScope() const = 0;
    virtual MagazineBehaviour* GetEquippedMagazine() const = 0;
    virtual Muzzle* GetEquippedMuzzle() const = 0;
    /// A magazine exists after the loaded one.
    virtual bool CanChangeMagazine() const = 0;
    /// Marks the loaded magazine used and loads the next one.
    virtual void ChangeMagazine() = 0;
    /// Appends a magazine (a picked-up spare).
    virtual void AddMagazine(Magazine* magazine) = 0;
    /// Rounds of every magazine not yet used, the loaded one included.
    virtual int GetAllBulletCount() const = 0;
    /// That sum less one magazine, never below 0 (the HUD's reserve).
    virtual int GetBulletCountExceptCurrent() const = 0;
};

class WeaponAttachmentManager final : public WeaponAttachmentManagerBehaviour {
public:
    /// One attachment kind: candidates, the chosen index and whether it is picked at random.
    template <typename T>
    struct Slot {
        int index = 0;
        bool random = false;
        /// For the scope: the first index a random pick may take.
        int firstRandomIndex = 0;
        std::vector<engine::Ref<T>> candidates;
        engine::Ref<T> chosen;
    };
    Slot<Scope> scope;
    Slot<Muzzle> muzzle;
    Slot<engine::Component> laser;
    Slot<engine::Component> grip;
    /// The magazines in order; the first come from the model, more are appended at run time.
    std::vector<engine::Ref<Magazine>> magazineArray;
    int magazineIndex = 0;
    /// Magazines the model came with (the rest were added at run time).
    int modelMagazines = 0;
    bool magazineRandom = false;
    /// Called when a magazine is added (the HUD stops the add-ammo pulse).
    std::function<void()> onMagazineAdded;

    void Awake() override;
    /// Magazines added at run time (picked up or rewarded).
    int AddedMagazines() const { return std::max(0, int(magazineArray.size()) - modelMagazines); }
    /// Chooses every kind's attachment again (random kinds re-roll).
    void Choose();

    ScopeBehaviour* GetEquippedScope() const override { return scope.chosen.Get(); }
    MagazineBehaviour* GetEquippedMagazine() const override;
    Magazine* EquippedMagazine() const;
    Muzzle* GetEquippedMuzzle() const override { return muzzle.chosen.Get(); }
    bool CanChangeMagazine() const override { return magazineIndex + 1 < int(magazineArray.size()); }
    void ChangeMagazine() override;
    void AddMagazine(Magazine* magazine) override;
    int GetAllBulletCount() const override;
    int GetBulletCountExceptCurrent() const override;
};

}  // namespace game

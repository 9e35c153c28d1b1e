#pragma once
/// One weapon model of the player's inventory: its firing and reloading data,
/// its sounds, the loaded magazine's rounds, and the shots it creates.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/player/weapons/WeaponAttachmentManager.h"
#include "game/player/weapons/WeaponTunables.h"

namespace engine {
class Animator;
class AnimatorController;
class AudioClip;
}  // namespace engine

namespace game {

class Character;

class WeaponBehaviour : public engine::Component {
public:
    /// Re-reads the attachments and loads a full magazine.
    virtual void ForceStart() = 0;
    virtual const std::string& GetSpriteBody() const = 0;
    virtual float GetMultiplierMovementSpeed() const = 0;
    virtual int GetAmmunitionCurrent() const = 0;
    virtual int GetAmmunitionTotal() const = 0;
    virtual int GetAllBulletCount() const = 0;
    virtual int GetBulletCountExceptCurrent() const = 0;
    virtual bool HasCycledReload() const = 0;
    virtual engine::Animator* GetAnimator() const = 0;
    virtual bool CanReloadAimed() const = 0;
    virtual bool IsAutomatic() const = 0;
    virtual bool HasAmmunition() const = 0;
    virtual bool IsFull() const = 0;
    virtual bool IsBoltAction() const = 0;
    virtual bool GetAutomaticallyReloadOnEmpty() const = 0;
    virtual float GetAutomaticallyReloadOnEmptyDelay() const = 0;
    virtual bool CanReloadWhenFull() const = 0;
    /// Rounds per minute.
    virtual float GetRateOfFire() const = 0;
    virtual float GetFieldOfViewMultiplierAim() const = 0;
    virtual std::shared_ptr<const engine::AnimatorController> GetAnimatorController() const = 0;
    virtual WeaponAttachmentManagerBehaviour* GetAttachmentManager() const = 0;
    /// One shot: a round less, the flash, `shotCount` projectiles from the camera.
    virtual void Fire(float spreadMultiplier) = 0;
    /// Starts the weapon's side of a reload (its animation and sound).
    virtual void Reload() = 0;
    /// 0 fills the magazine; any other amount adds it (kept within the magazine).
    virtual void FillAmmunition(int amount) = 0;
    virtual void SetSlideBack(bool back) = 0;
    /// A spent casing at the ejection socket.
    virtual void EjectCasing() = 0;
};

class Weapon final : public WeaponBehaviour {
public:
    std::string weaponName;
    float multiplierMovementSpeed = 1.0f;
    bool automatic = false;
    bool boltAction = false;
    int shotCount = 1;
    float spread = 0.25f;
    float projectileImpulse = 400.0f;
    float roundsPerMinutes = 200.0f;
    bool cycledReload = false;
    bool canReloadWhenFull = true;
    bool automaticReloadOnEmpty = false;
    float automaticReloadOnEmptyDelay = 0.25f;
    engine::Ref<engine::Transform> socketEjection;
    std::string casingTemplate;
    bool canReloadAimed = true;
    std::string projectileTemplate = "Prefabs/Projectiles/Bullet";
    std::shared_ptr<const engine::AnimatorController> controller;
    float fieldOfViewMultiplierAim = 1.0f;
    std::string spriteBody;
    std::shared_ptr<const engine::AudioClip> audioClipHolster, audioClipUnholster, audioClipReload,
        audioClipReloadEmpty, audioClipReloadOpen, audioClipReloadInsert, audioClipReloadClose, audioClipFireEmpty,
        audioClipBoltAction;
    /// Variations of the shot; the "Fire" state's sound picks one (the muzzle's report).
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClipsFire;
    engine::Ref<engine::Animator> animator;
    engine::Ref<WeaponAttachmentManager> attachmentManager;
    int ammunitionCurrent = 0;
    engine::Ref<Scope> scopeBehaviour;
    engine::Ref<Magazine> magazineBehaviour;
    engine::Ref<Muzzle> muzzleBehaviour;
    engine::Ref<engine::Component> laserBehaviour, gripBehaviour;
    engine::Ref<Character> characterBehaviour;
    /// The owner's world camera: shots start there and fly along its view.
    engine::Ref<engine::Transform> playerCamera;
    /// The player object carrying the weapon; copied into every projectile.
    engine::Ref<engine::GameObject> _fromPlayer;

    /// Copies a tunable record into the fields.
    void Configure(const WeaponTunable& t);

    void Awake() override;
    void ForceStart() override;
    const std::string& GetSpriteBody() const override { return spriteBody; }
    float GetMultiplierMovementSpeed() const override { return multiplierMovementSpeed; }
    int GetAmmunitionCurrent() const override { return ammunitionCurrent; }
    int GetAmmunitionTotal() const override;
    int GetAllBulletCount() const override;
    int GetBulletCountExceptCurrent() const override;
    bool HasCycledReload() const override { return cycledReload; }
    engine::Animator* GetAnimator() const override { return animator.Get(); }
    bool CanReloadAimed() const override { return canReloadAimed; }
    bool IsAutomatic() const override { return automatic; }
    bool HasAmmunition() const override { return ammunitionCurrent > 0; }
    bool IsFull() const override { return ammunitionCurrent == GetAmmunitionTotal(); }
    bool IsBoltAction() const override { return boltAction; }
    bool GetAutomaticallyReloadOnEmpty() const override { return automaticReloadOnEmpty; }
    float GetAutomaticallyReloadOnEmptyDelay() const override { return automaticReloadOnEmptyDelay; }
    bool CanReloadWhenFull() const override { return canReloadWhenFull; }
    float GetRateOfFire() const override { return roundsPerMinutes; }
    float GetFieldOfViewMultiplierAim() const override { return fieldOfViewMultiplierAim; }
    std::shared_ptr<const engine::AnimatorController> GetAnimatorController() const override { return controller; }
    WeaponAttachmentManagerBehaviour* GetAttachmentManager() const override { return attachmentManager.Get(); }
    void Fire(float spreadMultiplier) override;
    void Reload() override;
    void FillAmmunition(int amount) override;
    void SetSlideBack(bool back) override;
    void EjectCasing() override;

    /// Shots fired since creation (tests and the HUD's hit counters).
    int ShotsCreated() const { return _shotsCreated; }
    /// Whether the owner is the super titan (its reloads are silent).
    std::function<bool()> ownerIsSuperTitan;

private:
    void CacheAttachments();
    int _shotsCreated = 0;
};

}  // namespace game

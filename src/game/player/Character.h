#pragma once
/// The weapon-and-input half of the local player: turns the controls into this
/// frame's movement and look vectors, owns the weapon inventory, fires, reloads,
/// aims, blends running and crouching, and drives the first-person animator
/// (whose events drive it back). Sits on the player object next to `Player`
/// and `Movement`.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/player/CharacterOwner.h"
#include "game/data/Configuration.h"
#include "game/player/weapons/Inventory.h"

namespace engine {
class Animator;
class AudioClip;
class Camera;
}  // namespace engine

namespace game {

class Movement;
class LowerWeapon;

/// Phases of a bindable input action (and of the HUD fire routine).
enum class InputPhase { Started, Performed, Canceled };

class CharacterBehaviour : public engine::Component {
public:
    virtual engine::Vector2 GetInputMovement() const = 0;
    virtual engine::Vector2 GetInputLook() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsAiming() const = 0;
    virtual bool IsCrouching() const = 0;
    virtual bool IsLowered() const = 0;
    virtual int GetShotsFired() const = 0;
    virtual bool IsHolstered() const = 0;
    virtual bool IsReloading() const = 0;
    virtual bool IsInspecting() const = 0;
    virtual bool IsMeleeing() const = 0;
    virtual bool IsThrowingGrenade() const = 0;
    virtual bool IsCursorLocked() const = 0;
    virtual InventoryBehaviour* GetInventory() const = 0;
    /// The world camera's object (deactivated while spectating).
    virtual engine::GameObject* GetCameraWorld() const = 0;
};

class Character final : public CharacterBehaviour {
public:
    /// Weapon indices of the inventory: 0 (empty hands) to 18.
    static constexpr int WeaponSlots = 19;
    /// Phase of the fire button.
    using FirePhase = InputPhase;

    /// Wires the view: `cameraWorld` is the world camera's object, `pitchRoot` the
    /// transform the look pitches (the body turns left and right). Builders call it.
    void Setup(engine::GameObject* cameraWorld, engine::Transform* pitchRoot);
    // ---- Template data ------------------------------------------------------------------------
    engine::Ref<LowerWeapon> lowerWeapon;
    int weaponIndexEquippedAtStart = 0;
    engine::Ref<Inventory> inventory;
    bool grenadesUnlimited = false;
    int grenadeTotal = 10;
    float grenadeSpawnOffset = 1.0f;
    std::string grenadeTemplate;
    engine::Ref<engine::GameObject> knife;
    engine::Ref<engine::Camera> cameraWorld, cameraDepth;
    float dampTimeTurning = 0.4f;
    float dampTimeLocomotion = 0.15f;
    float dampTimeAiming = 0.3f;
    float runningInterpolationSpeed = 12.0f;
    float aimingSpeedMultiplier = 1.0f;
    engine::Ref<engine::Animator> characterAnimator;
    float fieldOfView = 100.0f;
    float fieldOfViewRunningMultiplier = 1.05f;
    float fieldOfViewWeapon = 55.0f;
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClipsMelee, audioClipsGrenadeThrow;
    bool holdToRun = true, holdToAim = true;
    /// The player and match around the character.
    CharacterOwner owner;

    // ---- State ------------------------------------------------------------------------------------
    bool aiming = false, wasAiming = false, running = false, holstered = false;
    float lastShotTime = -1000.0f;
    int layerOverlay = -1, layerHolster = -1, layerActions = -1;
    /// Action states: each ends with its animation's end event, or with EndActions when the
    /// animation is cut off.
    bool reloading = false, inspecting = false, throwingGrenade = false, meleeing = false, holstering = false;
    float aimingAlpha = 0.0f, crouchingAlpha = 0.0f, runningAlpha = 0.0f;
    engine::Vector2 axisLook{0}, axisMovement{0};
    bool bolting = false;
    int grenadeCount = 0;
    bool HoldingButtonAim = false;
    bool holdingButtonFire = false;
    bool tutorialTextVisible = false, cursorLocked = true;
    int shotsFired = 0;
    /// Shots fired since the character was created (the match report's `shots`).
    int shotsInMatch = 0;
    /// Freezes looking (the controlled-rocket camera).
    bool LockRotate = false;

    // ---- Operations used by the player and the HUD ---------------------------------------------------
    void TryToFire(InputPhase phase);
    /// Equips weapon index `id` (refills its loaded magazine).
    void SwitchWeeapon(int id);
    bool IsCurrentWeapon(int id) const { return CurrentWeaponId() == id; }
    int CurrentWeaponId() const;
    /// Ends every action under way (reload, bolt, inspect, melee, grenade throw, holster
    /// motion) and puts their animation layers back at rest. For whatever cuts the hands'
    /// animation off (a switch, a death, a respawn): its end event would never come, and
    /// an action left set refuses every later shot.
    void EndActions();
    /// Appends `count` copies of the loaded magazine to the equipped weapon.
    void AddMagazine(int count);
    /// Magazines added to weapon `index` at run time by pickups and rewards, beyond the
    /// ones its model comes with (0 for an unknown index).
    int Magazines(int index) const;
    /// Dresses the equipped weapon with a store skin (its renderers take the skin's
    /// materials); a skin that does not fit the weapon is refused and logged.
    void SetWeaponSkin(const WeaponSkin& skin);
    /// The name of the skin the equipped weapon wears ("" for none or the model's own).
    const std::string& WeaponSkinName() const;
    /// Gives every magazine of the equipped weapon the loaded magazine's materials.
    void UpdateMagazinesSkin();
    /// True between a Started and a Canceled fire phase.
    bool Firing() const { return holdingButtonFire; }
    void Jump();
    void ShortJump();
    void StopJump();
    /// The equipped weapon, or nullptr.
    Weapon* GetEquippedWeapon() const;

    // ---- Animation events -------------------------------------------------------------------------------
    void EjectCasing();
    void FillAmmunition(int amount);
    void Grenade();
    void SetActiveMagazine(bool active);
    void SetActiveKnife(bool active);
    void SetSlideBack(bool back);
    void AnimationEndedBolt();
    void AnimationEndedReload() { reloading = false; }
    void AnimationEndedGrenadeThrow() { throwingGrenade = false; }
    void AnimationEndedMelee() { meleeing = false; }
    void AnimationEndedInspect() { inspecting = false; }
    void AnimationEndedHolster() { holstering = false; }

    // ---- Input-action handlers (desktop and gamepad bindings) -------------------------------------------
    void OnTryPlayReload(InputPhase phase);
    void OnTryInspect(InputPhase phase);
    void OnTryAiming(InputPhase phase);
    void OnTryHolster(InputPhase phase);
    void OnTryThrowGrenade(InputPhase phase);
    void OnTryMelee(InputPhase phase);
    void OnLockCursor(InputPhase phase);
    void OnUpdateTutorial(InputPhase phase);

    // ---- Read-only state ---------------------------------------------------------------------------------
    engine::Vector2 GetInputMovement() const override { return axisMovement; }
    engine::Vector2 GetInputLook() const override { return axisLook; }
    bool IsRunning() const override { return running; }
    bool IsAiming() const override { return aiming; }
    bool IsCrouching() const override;
    bool IsLowered() const override;
    int GetShotsFired() const override { return shotsFired; }
    bool IsHolstered() const override { return holstered; }
    bool IsReloading() const override { return reloading; }
    bool IsInspecting() const override { return inspecting; }
    bool IsMeleeing() const override { return meleeing; }
    bool IsThrowingGrenade() const override { return throwingGrenade; }
    bool IsCursorLocked() const override { return cursorLocked; }
    bool IsBolting() const { return bolting; }
    InventoryBehaviour* GetInventory() const override { return inventory.Get(); }
    engine::GameObject* GetCameraWorld() const override;
    /// The world camera component (its field of view is driven here), or nullptr.
    engine::Camera* GetWorldCamera() const { return cameraWorld.Get(); }
    Movement* GetMovement() const { return movementBehaviour.Get(); }

    // ---- Predicates -----------------------------------------------------------------------------------------
    bool CanAim() const;
    bool CanRun() const;
    bool CanPlayAnimationFire() const;
    bool CanPlayAnimationReload() const;
    bool CanPlayAnimationGrenadeThrow() const;
    bool CanPlayAnimationMelee() const { return CanPlayAnimationFire(); }
    bool CanPlayAnimationInspect() const { return CanPlayAnimationFire(); }
    bool CanPlayAnimationHolster() const;

    void PlayReloadAnimation();

    void Awake() override;
    /// The local player's character registers with the service registry whenever it is enabled.
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    /// Fills the unset owner hooks from the `Player` on this object, the HUD and the look area.
    void BindOwner();
    void RefreshWeaponSetup();
    void Fire();
    void FireEmpty();
    void UpdateAnimator();
    engine::Routine TryReloadAutomatic();
    engine::Routine RefillRoutine(float delay);
    engine::Vector2 ReadLook() const;

    /// This press of the trigger clicked on an empty gun already.
    bool _dryFired = false;
    engine::Ref<Movement> movementBehaviour;
    engine::Ref<engine::GameObject> _cameraWorldObject;
    engine::Ref<Weapon> equippedWeapon;
    engine::Ref<WeaponAttachmentManager> weaponAttachmentManager;
    engine::Ref<Scope> equippedWeaponScope;
    engine::Ref<Magazine> equippedWeaponMagazine;
};

}  // namespace game

#pragma once
/// The weapon character of the local player: the weapon inventory (index 0 is
/// empty hands), magazines, the fire phases, aiming, and turning the view from
/// the look area. The player drives it through the calls below.
/// The weapons themselves (models, firing, ammunition, skins on the models)
/// come with the weapons work; what is here is what the player needs now.
#include <array>

#include "engine/core/Core.h"
#include "game/data/Configuration.h"

namespace game {

class Movement;

class Character : public engine::Component {
public:
    /// Weapon indices of the inventory: 0 (empty hands) to 18.
    static constexpr int WeaponSlots = 19;
    /// Phase of the fire button.
    enum class FirePhase { Started, Performed, Canceled };

    /// Wires the view: `cameraWorld` is the world camera's object (pitched by the look),
    /// `yawRoot` the transform turned left and right. Builders call it.
    void Setup(engine::GameObject* cameraWorld, engine::Transform* pitchRoot);

    /// Equips weapon `index` (0 = empty hands). Out-of-range indices are refused (logged).
    void SwitchWeeapon(int index);
    int CurrentWeaponId() const { return _currentWeapon; }
    bool IsCurrentWeapon(int index) const { return _currentWeapon == index; }
    /// Adds `count` magazines to the equipped weapon.
    void AddMagazine(int count);
    /// Magazines held for weapon `index` (0 for an unknown index).
    int Magazines(int index) const;
    /// Dresses the equipped weapon with a store skin (remembered; drawn with the weapon models).
    void SetWeaponSkin(const WeaponSkin& skin);
    void UpdateMagazinesSkin();
    const std::string& WeaponSkinName() const { return _skinName; }

    /// The fire button's phases.
    void TryToFire(FirePhase phase);
    /// True between a Started and a Canceled phase.
    bool Firing() const { return _firing; }
    bool HoldingButtonAim = false;

    /// Short hop, long (wings) rising jump and its end: handed to the mover.
    void ShortJump();
    void Jump();
    void StopJump();

    /// The world camera's object (deactivated while spectating).
    engine::GameObject* GetCameraWorld() const { return _cameraWorld.Get(); }

    /// Look: degrees of yaw / pitch per pixel of look delta at sensitivity 1, per second of
    /// frame time (delta × 20 × frame time × sensitivity).
    void Update() override;

private:
    std::array<int, WeaponSlots> _magazines{};
    int _currentWeapon = 0;
    bool _firing = false;
    std::string _skinName;
    engine::Ref<engine::GameObject> _cameraWorld;
    engine::Ref<engine::Transform> _pitchRoot;
    float _pitch = 0.0f;
};

}  // namespace game

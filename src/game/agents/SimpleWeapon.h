#pragma once
/// A weapon model held by a computer human: it knows its kind, its muzzle, the
/// projectile it fires and how long to pause after a shot, and keeps a count of
/// rounds that only says whether the human may shoot (firing never uses it up).
#include <string>

#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

class IPlayer;
class Muzzle;

/// A pause range, seconds.
struct ShootDelayPreset {
    float From = 0.5f;
    float To = 1.0f;
};

class SimpleWeapon final : public engine::Component {
public:
    /// Template data, set by the builder before the object wakes.
    struct TemplateData {
        LootType weaponType = LootType::Weapon_1;
        engine::Ref<engine::Transform> shootPoint;
        /// Registered template path of the projectile ("Prefabs/Projectiles/Bullet").
        std::string projectile;
        /// Launch speed, metres per second.
        float projectileImpulse = 60.0f;
        ShootDelayPreset shootDelay;
        /// Layers the line-of-fire ray sees.
        int checkCanShootMask = 1;
    };
    void SetTemplateData(const TemplateData& data);

    /// Longest line-of-fire test, metres.
    static constexpr float ShootRange = 30.0f;
    /// Damage multiplier handed to a bullet (the weapon table's "computerHumanBullet"; 5
    /// when the table cannot be read).
    static float BulletDamageMult();

    LootType WeaponType() const { return _weaponType; }
    int BulletsCount() const { return _bulletsCount; }
    void SetBulletsCount(int count) { _bulletsCount = count; }
    const ShootDelayPreset& ShootDelay() const { return _shootDelay; }
    const std::string& ProjectileTemplate() const { return _projectile; }
    float ProjectileImpulse() const { return _projectileImpulse; }
    void AddBullets(int count) { _bulletsCount += count; }
    void Clear() { _bulletsCount = 0; }
    /// The muzzle (may be null for a weapon built without one).
    engine::Transform* ShootPoint() const { return _shootPoint.Get(); }
    /// The participant holding it (found among the parents when it wakes), or nullptr.
    IPlayer* Owner() const;

    /// Whether the ray from the muzzle towards `taget` raised by `yOffset` (30 m at most, on
    /// the weapon's mask, triggers ignored) hits something that is not on the default layer.
    bool CanShoot(engine::Transform* taget, float yOffset) const;
    /// Launches the projectile from the muzzle towards `targetPoint` raised by `yOffset` and
    /// plays the muzzle flash; the projectile deals the damage when it hits.
    void Fire(const engine::Vector3& targetPoint, float yOffset);
    /// The projectile launched by the last Fire (empty once it is gone).
    engine::GameObject* LastProjectile() const { return _lastProjectile.Get(); }

    void Awake() override;

private:
    LootType _weaponType = LootType::Weapon_1;
    engine::Ref<engine::Transform> _shootPoint;
    std::string _projectile;
    float _projectileImpulse = 60.0f;
    ShootDelayPreset _shootDelay;
    int _checkCanShootMask = 1;
    int _bulletsCount = 0;
    engine::Ref<engine::Component> _owner;
    engine::Ref<Muzzle> _muzzleFlash;
    engine::Ref<engine::GameObject> _lastProjectile;
};

}  // namespace game

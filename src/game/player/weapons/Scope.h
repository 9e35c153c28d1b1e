#pragma once
/// A weapon's sight: spread and sway while aiming, the aiming offsets of the
/// weapon model, and the material it hides while aiming through it.
#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace game {

class ScopeBehaviour : public engine::Component {
public:
    /// Factor on the weapon's spread while aiming (0..1).
    virtual float GetMultiplierSpread() const = 0;
    /// Factor on the sway motion.
    virtual float GetSwayMultiplier() const = 0;
    virtual engine::Vector3 GetOffsetAimingLocation() const = 0;
    virtual engine::Vector3 GetOffsetAimingRotation() const = 0;
    /// Aiming started / stopped.
    virtual void OnAim() = 0;
    virtual void OnAimStop() = 0;
};

class Scope final : public ScopeBehaviour {
public:
    float multiplierSpread = 0.5f;
    float multiplierSway = 0.5f;
    engine::Vector3 offsetAimingLocation{0};
    engine::Vector3 offsetAimingRotation{0};
    /// Renderer whose slot `materialIndex` takes `materialHidden` while aiming (may be empty).
    engine::Ref<engine::Component> renderer;
    int materialIndex = 0;
    engine::MaterialPtr materialHidden;

    float GetMultiplierSpread() const override { return multiplierSpread; }
    float GetSwayMultiplier() const override { return multiplierSway; }
    engine::Vector3 GetOffsetAimingLocation() const override { return offsetAimingLocation; }
    engine::Vector3 GetOffsetAimingRotation() const override { return offsetAimingRotation; }
    void OnAim() override;
    void OnAimStop() override;

private:
    engine::MaterialPtr _materialDefault;
};

/// The muzzle: where shots leave and the flash shown on each shot.
class Muzzle final : public engine::Component {
public:
    /// Flash object switched on for `flashDuration` seconds per shot (may be empty).
    engine::Ref<engine::GameObject> flash;
    float flashDuration = 0.05f;
    /// Plays the flash.
    void Effect();
    void Update() override;

private:
    float _flashLeft = 0.0f;
};

}  // namespace game

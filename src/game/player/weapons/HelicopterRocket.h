#pragma once
/// The rocket a helicopter nextbot fires (the helicopter places, aims and
/// pushes it). The first collider to enter its trigger that is not a nextbot's
/// sets it off: the first participant within 1 m takes 26 (the local player),
/// 50 (anyone else) or 35 (the player driving a car); then the explosion
/// effect, and its trail lingers for 2 s under the level.
#include "engine/core/Core.h"

namespace game {

class Nextbot;

class HelicopterRocket final : public engine::Component {
public:
    /// Template resource of the rocket.
    static constexpr const char* TemplatePath = "Prefabs/Projectiles/HelicopterRocket";
    /// Damage to the local player, to any other participant, to the player in a car.
    static constexpr float LocalPlayerDamage = 26.0f, ParticipantDamage = 50.0f, DriverDamage = 35.0f;
    /// Metres around the rocket where a participant is hurt.
    static constexpr float DamageRadius = 1.0f;

    /// The smoke trail (outlives the rocket by 2 s).
    engine::Ref<engine::GameObject> trail;
    /// The helicopter that fired it (credited with kills).
    engine::Ref<Nextbot> owner;
    bool used = false;

    /// Remembers the firing helicopter.
    void Set(Nextbot* owner);
    /// Sets it off now (once).
    void Explode();

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

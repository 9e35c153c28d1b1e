#pragma once
/// Moves the local player's body with the capsule character controller:
/// walking, running, aiming and crouching speeds, ground acceleration, air
/// control, two gravities, the jump shapes of the three sides, crouching and
/// pushing loose bodies.
#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace engine {
class CharacterController;
class Animator;
}  // namespace engine

namespace game {

class Character;
class Weapon;

class MovementBehaviour : public engine::Component {
public:
    virtual float GetLastJumpTime() const = 0;
    virtual float GetMultiplierForward() const = 0;
    virtual float GetMultiplierSideways() const = 0;
    virtual float GetMultiplierBackwards() const = 0;
    virtual engine::Vector3 GetVelocity() const = 0;
    virtual bool IsGrounded() const = 0;
    virtual bool WasGrounded() const = 0;
    virtual bool IsJumping() const = 0;
    virtual bool IsCrouching() const = 0;
    virtual void Jump() = 0;
    virtual void StopJump() = 0;
    virtual void ShortJump() = 0;
    virtual void Crouch(bool crouching) = 0;
    virtual void TryCrouch(bool crouching) = 0;
    virtual void TryToggleCrouch() = 0;
    virtual bool CanCrouch(bool crouching) const = 0;
};

class Movement final : public MovementBehaviour {
public:
    /// `jumpForce` is in 1/60 m/s (3 × 100 rises at 5 m/s); the gravities are in g.
    static constexpr float JumpForceUnit = 1.0f / 60.0f;
    static constexpr float GravityUnit = 9.81f;
    float acceleration = 9.0f;
    float accelerationInAir = 3.0f;
    float deceleration = 11.0f;
    float speedWalking = 4.0f;
    float speedAiming = 3.2f;
    float speedCrouching = 3.5f;
    /// A human player's running speed before the weapon's multiplier, m/s (the store shows it).
    static constexpr float kHumanRunSpeed = 6.8f;
    float speedRunning = kHumanRunSpeed;
    float walkingMultiplierForward = 1.0f, walkingMultiplierSideways = 1.0f, walkingMultiplierBackwards = 1.0f;
    float airControl = 0.8f;
    float gravity = 1.1f;
    float jumpGravity = 1.0f;
    float jumpForce = 100.0f;
    float titanJumpTime = 0.5f;
    float titanJumpForce = 150.0f;
    float stickToGroundForce = 0.03f;
    bool canCrouch = true;
    bool canCrouchWhileFalling = false;
    bool canJumpWhileCrouching = true;
    float crouchHeight = 1.0f;
    int crouchOverlapsMask = ~(1 << 2);
    float rigidbodyPushForce = 1.0f;
    /// Speed bonus flag set by the player while `InfinitySpeed` is on, and the factor it
    /// puts on every speed (1: the bonus changes only the run blend and the run energy).
    bool bonusSpeed = false;
    float bonusSpeedFactor = 1.0f;
    /// The super titan body's animator ("IsMoving", "Speed", triggers "Jump", "JumpEnd"); empty elsewhere.
    engine::Ref<engine::Animator> titanAnimator;

    engine::CharacterController* Controller() const { return _controller.Get(); }
    /// A halted body stays where it is (no velocity, no moves) until released:
    /// the kill volume holds a dead body so that it does not fall for ever.
    void Halt(bool halted);
    bool Halted() const { return _halted; }

    float GetLastJumpTime() const override { return lastJumpTime; }
    float GetMultiplierForward() const override { return walkingMultiplierForward; }
    float GetMultiplierSideways() const override { return walkingMultiplierSideways; }
    float GetMultiplierBackwards() const override { return walkingMultiplierBackwards; }
    engine::Vector3 GetVelocity() const override;
    bool IsGrounded() const override;
    bool WasGrounded() const override { return wasGrounded; }
    bool IsJumping() const override { return jumping; }
    bool IsCrouching() const override { return crouching; }
    void Jump() override;
    void StopJump() override;
    void ShortJump() override;
    void Crouch(bool crouching) override;
    void TryCrouch(bool crouching) override;
    void TryToggleCrouch() override { TryCrouch(!crouching); }
    bool CanCrouch(bool crouching) const override;

    /// The velocity this mover steers (m/s), for tests and tools.
    const engine::Vector3& Velocity() const { return velocity; }
    bool IsStopJumping() const { return stopJumping; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    void MoveCharacter();
    engine::Routine StopJumpRoutine();
    engine::Routine StandUpRoutine();
    PlayerType Side() const;

    engine::Ref<engine::CharacterController> _controller;
    engine::Ref<Character> playerCharacter;
    engine::Ref<Weapon> equippedWeapon;
    float standingHeight = 2.0f;
    engine::Vector3 velocity{0};
    bool isGrounded = false, wasGrounded = false;
    bool jumping = false, stopJumping = false, crouching = false;
    float lastJumpTime = 0.0f;
    bool _leftGroundThisFrame = false;
    bool _halted = false;
};

}  // namespace game

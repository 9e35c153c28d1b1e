/*
 * Turns the player's input into moves of the capsule controller. Each Update reads the ground
 * state, rewrites the rise speed while a jump lasts, notes landings and take-offs by comparing
 * with the previous frame, then MoveCharacter blends the velocity and hands one step to the
 * controller. The jump calls move nothing themselves: they set the jumping and stopJumping flags,
 * which Update and MoveCharacter read. Crouching resizes the capsule, at once going down and
 * through a waiting routine going up.
 */
#include "game/player/Movement.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "game/player/Character.h"

namespace game {
namespace {
float Now() { return float(engine::Time::time); }
}  // namespace

void Movement::Awake() {
    playerCharacter.Reset(GetComponent<Character>());
    _controller.Reset(GetComponent<engine::CharacterController>());
}

// The standing height is measured from the capsule here, so it has to happen before a Crouch
// shrinks it.
void Movement::Start() {
    _controller.Reset(GetComponent<engine::CharacterController>());
    if (auto* c = _controller.Get()) standingHeight = c->Height();
}

PlayerType Movement::Side() const {
    const Character* c = playerCharacter.Get();
    return c ? c->owner.Type() : PlayerType::Human;
}

engine::Vector3 Movement::GetVelocity() const {
    const auto* c = _controller.Get();
    return c ? c->Velocity() : engine::Vector3(0);
}

void Movement::Halt(bool halted) {
    _halted = halted;
    velocity = engine::Vector3(0.0f);
}

bool Movement::IsGrounded() const {
    const auto* c = _controller.Get();
    return c && c->IsGrounded();
}

void Movement::Update() {
    Character* character = playerCharacter.Get();
    equippedWeapon.Reset(character ? character->GetEquippedWeapon() : nullptr);
    isGrounded = IsGrounded();
    // The rise speed is set anew each frame of the jump, so gravity does not build up: 3 × 100 /
    // 60 = 5 m/s, or 7.5 m/s with the super titan's 150. With stopJumping it is held at zero,
    // which is the hover.
    if (jumping) velocity.y = stopJumping ? 0.0f : 3.0f * (Side() == PlayerType::SuperTitan ? titanJumpForce : jumpForce) *
                                                       Movement::JumpForceUnit;
    _leftGroundThisFrame = false;
    if (isGrounded && !wasGrounded) {
        jumping = false;
        lastJumpTime = 0.0f;
    } else if (!isGrounded && wasGrounded) {
        lastJumpTime = Now();
        _leftGroundThisFrame = true;
    }
    MoveCharacter();
    wasGrounded = isGrounded;
}

void Movement::MoveCharacter() {
    engine::CharacterController* controller = _controller.Get();
    Character* character = playerCharacter.Get();
    if (!controller || !controller->IsActiveAndEnabled() || _halted) return;
    const float dt = engine::Time::deltaTime;
    engine::Vector2 input = character ? character->GetInputMovement() : engine::Vector2(0);
    // Shortens just the inputs longer than one: (1, 1) becomes about (0.71, 0.71), so diagonals
    // are no faster, while a half-pushed stick keeps its half speed.
    if (glm::length(input) > 1.0f) input = glm::normalize(input);
    if (engine::Animator* titan = titanAnimator.Get()) {
        titan->SetBool("IsMoving", input != engine::Vector2(0));
        titan->SetFloat("Speed", glm::length(input));
    }
    engine::Vector2 speed;
    if (character && character->IsRunning()) speed = input * speedRunning;
    else if (crouching) speed = input * speedCrouching;
    else if (character && character->IsAiming()) speed = input * speedAiming;
    else
        speed = {input.x * speedWalking * walkingMultiplierSideways,
                 input.y * speedWalking * (input.y > 0 ? walkingMultiplierForward : walkingMultiplierBackwards)};
    engine::Vector3 wanted = GetTransform()->TransformDirection(engine::Vector3(speed.x, 0.0f, speed.y));
    if (const Weapon* w = equippedWeapon.Get()) wanted *= w->GetMultiplierMovementSpeed();
    if (bonusSpeed) wanted *= bonusSpeedFactor;

    if (isGrounded) {
        if (!jumping) {
            // Closes a share of the gap to the wanted speed: at 60 fps, 9 / 60 = 0.15 per frame
            // when moving and 11 / 60 = 0.18 when stopping. The clamp keeps a long frame from
            // overshooting.
            const float rate = glm::dot(wanted, wanted) > 0.0f ? acceleration : deceleration;
            const float f = engine::Mathf::Clamp01(dt * rate);
            velocity.x += (wanted.x - velocity.x) * f;
            velocity.z += (wanted.z - velocity.z) * f;
        }
    } else {
        // The ground branch leaves velocity.y alone, so what remains of an earlier fall is cleared
        // here and stepping off a ledge starts from rest.
        if (_leftGroundThisFrame && !jumping) velocity.y = 0.0f;
        velocity += wanted * accelerationInAir * airControl * dt;
        if (!stopJumping) velocity.y -= (velocity.y >= 0.0f ? jumpGravity : gravity) * Movement::GravityUnit * dt;
    }
    engine::Vector3 step = velocity * dt;
    // A small push down, in metres per step, keeps the capsule in touch with the floor. During a
    // jump it must stay out, or it would replace the rise.
    if (controller->IsGrounded() && !jumping) step.y = -stickToGroundForce;
    controller->Move(step);
}

void Movement::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    if (hit.moveDirection.y > 0.0f && velocity.y > 0.0f) velocity.y = 0.0f;
    if (engine::Rigidbody* rb = hit.rigidbody; rb && !rb->IsKinematic()) {
        const float speed = glm::length(velocity);
        rb->AddForceAtPosition((hit.moveDirection + engine::Vec3::Up * 0.35f) * speed * rigidbodyPushForce, hit.point);
    }
}

// ---- Jumping ---------------------------------------------------------------------------------------------

void Movement::Jump() {
    if (crouching && !canJumpWhileCrouching) return;
    const PlayerType side = Side();
    const Character* c = playerCharacter.Get();
    const float wings = c ? c->owner.JumpTime() : 0.0f;
    if (!IsGrounded()) {
        if (side == PlayerType::Nextbot || side == PlayerType::SuperTitan) return;
        if (wings <= 0.0f) return;
    }
    if (engine::Animator* titan = titanAnimator.Get()) titan->SetTrigger("Jump");
    jumping = true;
    stopJumping = false;
    lastJumpTime = Now();
}

void Movement::ShortJump() {
    Jump();
    StopJump();
}

void Movement::StopJump() { StartRoutine(StopJumpRoutine()); }

// Ends the rise in stages. A human with wings time stops rising without a delay and hovers for 1
// s; one without it rises 0.3 s more and then falls. A nextbot rises 0.1 s more, and so does a
// super titan, which then hovers for titanJumpTime.
engine::Routine Movement::StopJumpRoutine() {
    const PlayerType side = Side();
    const Character* c = playerCharacter.Get();
    const bool wings = side == PlayerType::Human && c && c->owner.JumpTime() > 0.0f;
    float hover = wings ? 1.0f : (side == PlayerType::SuperTitan ? titanJumpTime : 0.0f);
    if (side == PlayerType::Nextbot || side == PlayerType::SuperTitan) co_await engine::Seconds(0.1f);
    else if (!wings) co_await engine::Seconds(0.3f);
    // The body stops rising here: it hovers (or, with no hover time, starts its fall from rest).
    stopJumping = true;
    if (velocity.y > 0.0f) velocity.y = 0.0f;
    while (hover > 0.0f) {
        co_await engine::NextFrame();
        hover -= engine::Time::deltaTime;
    }
    jumping = false;
    stopJumping = false;
    if (engine::Animator* titan = titanAnimator.Get()) titan->SetTrigger("JumpEnd");
}

// ---- Crouching ----------------------------------------------------------------------------------------

bool Movement::CanCrouch(bool newCrouching) const {
    if (!canCrouch) return false;
    // This holds for standing up as well: a crouched body in the air stays crouched until it
    // lands, unless canCrouchWhileFalling is set.
    if (!IsGrounded() && !canCrouchWhileFalling) return false;
    if (newCrouching) return true;
    const auto* controller = _controller.Get();
    const float radius = controller ? controller->ScaledRadius() : 0.5f;
    const engine::Vector3 probe = GetTransform()->Position() + engine::Vec3::Up * standingHeight;
    for (engine::Collider* c : engine::Physics::OverlapSphere(probe, radius, crouchOverlapsMask,
                                                             engine::QueryTriggerInteraction::Ignore))
        if (c != controller) return false;
    return true;
}

void Movement::Crouch(bool c) {
    crouching = c;
    if (auto* controller = _controller.Get()) {
        const float h = c ? crouchHeight : standingHeight;
        controller->SetHeight(h);
        // The centre moves with the height so that the capsule's bottom stays at the object's
        // origin: height 1 gives centre 0.5, height 2 gives 1.
        controller->SetCenter(engine::Vector3(0.0f, h * 0.5f, 0.0f));
    }
}

void Movement::TryCrouch(bool c) {
    if (c) {
        if (CanCrouch(true)) Crouch(true);
        return;
    }
    StartRoutine(StandUpRoutine());
}

engine::Routine Movement::StandUpRoutine() {
    while (!CanCrouch(false)) co_await engine::NextFrame();
    Crouch(false);
}

}  // namespace game

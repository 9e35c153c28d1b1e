/*
 * Keeps a body's physics settings in plain fields and hands commands on to the Bullet body reached
 * through `_body`. Setters check their input and store it; settings that Bullet holds itself are
 * then passed on through WorldImpl, while drag is read from the fields at each step. Velocities
 * and forces go straight to Bullet and are dropped when there is no body or it is kinematic.
 * MovePosition and MoveRotation leave a request in the body record, which WorldImpl::Step carries
 * out.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
using physics_detail::FiniteAll;
using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::WorldImpl;

namespace {
// One NaN passed into Bullet would spread through the solver to whatever the body touches, so
// vectors are stopped here, before they are stored or applied.
bool CheckVector(const Rigidbody& rb, const char* what, const Vector3& v) {
    if (FiniteAll(v)) return true;
    Log::Errorf("Rigidbody.{0}: refused a non-finite value on '{1}'", what, rb.Name());
    return false;
}
}  // namespace

void Rigidbody::OnEnable() { WorldImpl::Of(*this).AddRigidbody(*this); }

// Uses Find, which can return null, because a scene without a physics world has nothing to leave.
void Rigidbody::OnDisable() {
    if (auto* w = WorldImpl::Find(*this)) w->RemoveRigidbody(*this);
}

// Without a record the stored fields are enough: they are read when the body is built.
void Rigidbody::Refresh() {
    if (_body) WorldImpl::Of(*this).RigidbodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) return Log::Failed("Rigidbody: refused mass {0} on '{1}'", mass, Name());
    _mass = mass;
    Refresh();
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    Refresh();
    // Bullet does not integrate a sleeping body, so without this one at rest would ignore the new
    // gravity setting.
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (_body) WorldImpl::Of(*this).RigidbodyKinematicChanged(*this);
}

Vector3 Rigidbody::Velocity() const {
    // The record exists before its Bullet object, which the first WorldImpl::Rebuild makes; until
    // then the velocity reads as zero.
    return _body && _body->object ? FromBt(_body->Body()->getLinearVelocity()) : Vec3::Zero;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!CheckVector(*this, "velocity", v) || !_body || _isKinematic) return;
    _body->Body()->setLinearVelocity(ToBt(v));
    // Setting zero does not wake the body, so stopping a sleeping one leaves it asleep.
    if (Vec3::SqrMagnitude(v) > 0) _body->Body()->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return _body && _body->object ? FromBt(_body->Body()->getAngularVelocity()) : Vec3::Zero;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!CheckVector(*this, "angularVelocity", w) || !_body || _isKinematic) return;
    _body->Body()->setAngularVelocity(ToBt(w));
    if (Vec3::SqrMagnitude(w) > 0) _body->Body()->activate(true);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) return Log::Failed("Rigidbody: refused drag {0} on '{1}'", drag, Name());
    // No Refresh is needed: WorldImpl::Step reads the field each time, and Bullet's own damping is
    // held at zero.
    _drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f)
        return Log::Failed("Rigidbody: refused angular drag {0} on '{1}'", drag, Name());
    _angularDrag = drag;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!CheckVector(*this, "AddForce", force) || !_body || _isKinematic) return;
    btRigidBody* b = _body->Body();
    // Bullet divides by mass, so the two mass-independent modes multiply by it first. With mass 2
    // and a value of 10, Impulse changes the velocity by 5 m/s, while VelocityChange sends an
    // impulse of 20 and changes it by 10.
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(force * _mass)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(ToBt(force * _mass)); break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!CheckVector(*this, "AddForceAtPosition", force) || !CheckVector(*this, "AddForceAtPosition", position) ||
        !_body || _isKinematic)
        return;
    btRigidBody* b = _body->Body();
    // Bullet wants the lever arm from the centre of mass, in world axes, not the world point
    // itself.
    const btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(ToBt(force), rel); break;
        case ForceMode::Acceleration: b->applyForce(ToBt(force * _mass), rel); break;
        case ForceMode::Impulse: b->applyImpulse(ToBt(force), rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(ToBt(force * _mass), rel); break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!CheckVector(*this, "AddTorque", torque) || !_body || _isKinematic) return;
    btRigidBody* b = _body->Body();
    switch (mode) {
        case ForceMode::Force: b->applyTorque(ToBt(torque)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass-independent: scale by the inertia tensor so the result is an angular acceleration.
            const btVector3 scaled = b->getInvInertiaTensorWorld().inverse() * ToBt(torque);
            // With an inertia of 2 about the axis, a value of 3 becomes a torque of 6, which
            // Bullet turns back into 3 rad/s².
            if (mode == ForceMode::Acceleration) b->applyTorque(scaled);
            else b->applyTorqueImpulse(scaled);
            break;
        }
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || radius < 0.0f ||
        !CheckVector(*this, "AddExplosionForce", position))
        return Log::Failed("Rigidbody.AddExplosionForce: refused bad arguments on '{0}'", Name());
    if (!_body || _isKinematic) return;
    const Vector3 center = WorldCenterOfMass();
    const float distance = Vec3::Distance(center, position);
    float scale = 1.0f;
    if (radius > 0.0f) {
        if (distance > radius) return;
        // Linear falloff: radius 10 and distance 4 give 0.6, so a force of 100 pushes with 60. At
        // the edge it reaches 0.
        scale = 1.0f - distance / radius;
    }
    Vector3 dir = center - (position - Vec3::Up * upwardsModifier);
    dir = Vec3::Normalized(dir);
    // A normalized direction has squared length 1, so a value under 0.5 means the blast sits on
    // the centre of mass and has no direction; it then pushes straight up.
    if (Vec3::SqrMagnitude(dir) < 0.5f) dir = Vec3::Up;
    AddForce(dir * (force * scale), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!CheckVector(*this, "MovePosition", position)) return;
    if (!_body) {
        GetTransform()->SetPosition(position);
        return;
    }
    // Only the last request before a step counts. A rotation requested separately is kept and
    // applied together with it.
    _body->hasMovePosition = true;
    _body->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w) || glm::length(rotation) < 1e-6f)
        return Log::Failed("Rigidbody.MoveRotation: refused a bad rotation on '{0}'", Name());
    // Normalized after the length check above, since a quaternion near zero length cannot be
    // scaled to 1.
    const Quaternion q = glm::normalize(rotation);
    if (!_body) {
        GetTransform()->SetRotation(q);
        return;
    }
    _body->hasMoveRotation = true;
    _body->moveRotation = q;
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    _constraints = constraints & FreezeAll;
    Refresh();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? (_constraints | engine::FreezeRotation) : (_constraints & ~uint32_t(engine::FreezeRotation)));
}

Vector3 Rigidbody::CenterOfMass() const {
    if (_customCenterOfMass) return _centerOfMass;
    if (_body) {
        // A dirty record still holds the centre of its old shapes; Sync rebuilds it before the
        // value is read.
        if (_body->dirty) WorldImpl::Of(*this).Sync();
        return _body->centerOfMass;
    }
    return Vec3::Zero;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!CheckVector(*this, "centerOfMass", local)) return;
    _customCenterOfMass = true;
    _centerOfMass = local;
    if (_body) WorldImpl::Of(*this).RigidbodyCenterOfMassChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
    _customCenterOfMass = false;
    if (_body) WorldImpl::Of(*this).RigidbodyCenterOfMassChanged(*this);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * CenterOfMass();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _detection = mode;
    Refresh();
}

void Rigidbody::Sleep() {
    if (!_body || !_body->object || _isKinematic) return;
    btRigidBody* b = _body->Body();
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // setActivationState does not override DISABLE_DEACTIVATION, so a body that serves as a
    // vehicle chassis stays awake.
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (_body && _body->object && !_isKinematic) _body->Body()->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return _body && _body->object && !_isKinematic && _body->Body()->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine

/*
 * Ties joint components to the physics world and checks their settings. Enabling a joint registers
 * it there and disabling removes it. A setter refuses bad input with a log line, or stores the
 * value and calls Changed, which replaces the registration so that the constraint is made anew.
 */
#include "engine/physics/Joints.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
using physics_detail::FiniteAll;
using physics_detail::WorldImpl;

void Joint::OnEnable() { WorldImpl::Of(*this).AddJoint(*this); }

void Joint::OnDisable() {
    if (auto* w = WorldImpl::Find(*this)) w->RemoveJoint(*this);
}

void Joint::Changed() {
    // An unregistered joint needs no rebuild; its stored settings are read when the constraint is
    // made.
    if (!_record) return;
    WorldImpl& w = WorldImpl::Of(*this);
    // AddJoint ignores a joint that still has a record, so removal comes first. The rebuilt
    // constraint takes its frames from the bodies' poses at that time, not from the first build.
    w.RemoveJoint(*this);
    w.AddJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    // Null is valid and joins the body to the world.
    _connected.Reset(body);
    Changed();
}

void Joint::SetAnchor(const Vector3& local) {
    if (!FiniteAll(local)) return Log::Failed("Joint: refused a non-finite anchor on '{0}'", Name());
    _anchor = local;
    Changed();
}

void Joint::SetAxis(const Vector3& local) {
    // The bound is on the squared length, so axes shorter than about 1e-6 are refused.
    if (!FiniteAll(local) || Vec3::SqrMagnitude(local) < 1e-12f)
        return Log::Failed("Joint: refused a zero or non-finite axis on '{0}'", Name());
    _axis = local;
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    Changed();
}

void HingeJoint::SetUseLimits(bool use) {
    _useLimits = use;
    Changed();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    // Equal limits pass; 10..-10 is refused.
    if (!std::isfinite(limits.min) || !std::isfinite(limits.max) || limits.min > limits.max ||
        limits.min < -180.0f || limits.max > 180.0f)
        return Log::Failed("HingeJoint: refused limits {0}..{1} on '{2}'", limits.min, limits.max, Name());
    _limits = limits;
    Changed();
}

void CharacterJoint::SetSwingAxis(const Vector3& local) {
    if (!FiniteAll(local) || Vec3::SqrMagnitude(local) < 1e-12f)
        return Log::Failed("CharacterJoint: refused a zero or non-finite swing axis on '{0}'", Name());
    _swingAxis = local;
    Changed();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
    if (!std::isfinite(low) || !std::isfinite(high) || low > high || low < -180.0f || high > 180.0f)
        return Log::Failed("CharacterJoint: refused twist limits {0}..{1} on '{2}'", low, high, Name());
    _lowTwist = low;
    _highTwist = high;
    Changed();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    // NaN makes every comparison here false, so the finite tests are what catch it.
    if (!std::isfinite(swing1) || !std::isfinite(swing2) || swing1 < 0 || swing2 < 0 || swing1 > 180 || swing2 > 180)
        return Log::Failed("CharacterJoint: refused swing limits {0}, {1} on '{2}'", swing1, swing2, Name());
    _swing1 = swing1;
    _swing2 = swing2;
    Changed();
}

}  // namespace engine

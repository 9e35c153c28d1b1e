// Joint components as Bullet constraints, made once both bodies are in the world
// and dropped whenever one of them leaves or is rebuilt.
#include <algorithm>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {

// ---- Joints ---------------------------------------------------------------------------------------------

void WorldImpl::AddJoint(Joint& j) {
    // Only registers the joint, and a second call does nothing. The constraint comes later from
    // BuildJoint, as the bodies may not be in the world yet.
    if (j._record) return;
    auto rec = std::make_unique<JointRecord>();
    rec->joint = &j;
    j._record = rec.get();
    _jointRecords.push_back(std::move(rec));
}

void WorldImpl::RemoveJoint(Joint& j) {
    JointRecord* rec = j._record;
    if (!rec) return;
    // The constraint must go before the record is erased below, because the erase frees the record
    // and the bodies' joint lists still point to it.
    DestroyConstraint(*rec);
    j._record = nullptr;
    auto it = std::find_if(_jointRecords.begin(), _jointRecords.end(), [rec](auto& p) { return p.get() == rec; });
    if (it != _jointRecords.end()) _jointRecords.erase(it);
}

void WorldImpl::DestroyConstraint(JointRecord& j) {
    if (!j.constraint) return;
    // The Bullet world holds a plain pointer, so the constraint is removed there before it is
    // freed.
    _world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    for (BodyRecord* r : {j.a, j.b})
        if (r) std::erase(r->joints, &j);
    j.a = j.b = nullptr;
}

// Works on a copy of the list, since DestroyConstraint erases from `r.joints` during the loop. The
// records stay registered, so the joints can be built again.
void WorldImpl::DropJoints(BodyRecord& r) {
    std::vector<JointRecord*> joints = r.joints;
    for (JointRecord* j : joints) DestroyConstraint(*j);
}

void WorldImpl::BuildJoint(JointRecord& rec) {
    Joint& joint = *rec.joint;
    if (!joint.IsActiveAndEnabled()) return;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (!own || !own->_body || !own->_body->inWorld) return;
    Rigidbody* other = joint.ConnectedBody();
    BodyRecord* a = own->_body;
    BodyRecord* b = other ? other->_body : nullptr;
    // A connected body that is not in the world, or is the joint's own body, stops the build. Only
    // an empty connection ties the joint to the world.
    if (other && (!b || !b->inWorld || b == a)) return;

    Transform& jt = *joint.GetTransform();
    const btVector3 anchor = ToBt(jt.TransformPoint(joint.Anchor()));
    Vector3 axis = Vec3::Normalized(jt.TransformDirection(joint.Axis()));
    // A unit vector has squared length 1, so a value under 0.5 means there was no usable
    // direction.
    if (Vec3::SqrMagnitude(axis) < 0.5f) axis = jt.Right();
    FreshenPose(*a);
    if (b) FreshenPose(*b);
    const btTransform ta = a->object->getWorldTransform();
    // With no second body the identity stands in for its pose.
    const btTransform tb = b ? b->object->getWorldTransform() : btTransform::getIdentity();

    btTypedConstraint* made = nullptr;
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
        const btVector3 pivotA = ta.inverse() * anchor;
        // The transpose of a rotation matrix is its inverse, which turns the world axis into the
        // body's local space.
        const btVector3 axisA = ta.getBasis().transpose() * ToBt(axis);
        btHingeConstraint* c;
        if (b) {
            c = new btHingeConstraint(*a->Body(), *b->Body(), pivotA, tb.inverse() * anchor, axisA,
                                      tb.getBasis().transpose() * ToBt(axis), false);
        } else {
            c = new btHingeConstraint(*a->Body(), pivotA, axisA, false);
        }
        if (hinge->UseLimits())
            c->setLimit(hinge->Limits().min * Mathf::Deg2Rad, hinge->Limits().max * Mathf::Deg2Rad);
        made = c;
    } else if (auto* cj = dynamic_cast<CharacterJoint*>(&joint)) {
        Vector3 swing = jt.TransformDirection(cj->SwingAxis());
        // Removes the part of the swing axis that lies along the main axis: for axis (1, 0, 0),
        // swing (1, 1, 0) becomes (0, 1, 0). If the two are parallel nothing is left, and the next
        // line picks a perpendicular, crossing with Right when the axis is close to vertical.
        swing = Vec3::Normalized(swing - axis * Vec3::Dot(swing, axis));
        if (Vec3::SqrMagnitude(swing) < 0.5f) swing = Vec3::Normalized(Vec3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vec3::Up : Vec3::Right));
        const Vector3 third = Vec3::Cross(axis, swing);
        // The arguments run row by row, so axis, swing and third form the columns. The main axis
        // becomes local X, about which Bullet's cone-twist constraint twists.
        btMatrix3x3 basis(axis.x, swing.x, third.x, axis.y, swing.y, third.y, axis.z, swing.z, third.z);
        const btTransform world(basis, anchor);
        const btTransform frameA = ta.inverse() * world;
        btConeTwistConstraint* c;
        if (b) c = new btConeTwistConstraint(*a->Body(), *b->Body(), frameA, tb.inverse() * world);
        else c = new btConeTwistConstraint(*a->Body(), frameA);
        // Bullet takes one twist span for both directions, so the larger size is used: -20 and 70
        // give 70 degrees.
        const float twist = std::max(std::fabs(cj->LowTwistLimit()), std::fabs(cj->HighTwistLimit()));
        c->setLimit(cj->Swing1Limit() * Mathf::Deg2Rad, cj->Swing2Limit() * Mathf::Deg2Rad, twist * Mathf::Deg2Rad);
        made = c;
    }
    if (!made) return;
    rec.constraint.reset(made);
    // Bullet's flag means "disable collisions between the linked bodies", hence the negation.
    _world->addConstraint(made, !joint.EnableCollision());
    rec.a = a;
    rec.b = b;
    // Both bodies list the record, so DropJoints finds it from either side.
    a->joints.push_back(&rec);
    if (b) b->joints.push_back(&rec);
}

}  // namespace engine::physics_detail

// Components joining and leaving the world: colliders, rigid bodies, and the
// moves of colliders between bodies when bodies come and go.
#include <algorithm>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {

// ---- Registration ----------------------------------------------------------------------------------

void WorldImpl::Attach(Collider& c) {
    Rigidbody* rb = FindAttached(c);
    // A rigid body that has not joined the world counts as none. RemoveRigidbody relies on this
    // when it reattaches colliders after clearing _body.
    if (rb && !rb->_body) rb = nullptr;
    c._attached.Reset(rb);
    BodyRecord* r = nullptr;
    // The order of the cases matters: controllers and triggers get a record of their own even
    // under a rigid body, and only solid colliders merge into the body's record.
    if (c.GetShapeType() == Collider::ShapeType::Controller) {
        r = NewRecord(BodyKind::Controller, c.GetTransform());
    } else if (c.IsTrigger()) {
        r = NewRecord(BodyKind::Trigger, c.GetTransform());
        r->rigidbody.Reset(rb);
    } else if (rb) {
        r = rb->_body;
        r->members.push_back(&c);
        // members and placements run in parallel, so index i in both must mean the same collider.
        // The shape is not rebuilt now; the dirty flag defers it, so adding several colliders
        // costs one rebuild.
        r->placements.emplace_back();
        r->placements.back().transform = c.GetTransform();
        r->dirty = true;
        _anyDirty = true;
        c._body = r;
        return;
    } else {
        r = NewRecord(BodyKind::Static, c.GetTransform());
    }
    r->members.push_back(&c);
    c._body = r;
    Rebuild(*r);
}

void WorldImpl::Detach(Collider& c) {
    BodyRecord* r = c._body;
    if (!r) return;
    c._body = nullptr;
    c._attached.Reset();
    if (r->kind == BodyKind::Rigid) {
        auto it = std::find(r->members.begin(), r->members.end(), &c);
        if (it != r->members.end()) {
            // Erase the placement first: its index comes from `it`, which the erase from members
            // invalidates.
            r->placements.erase(r->placements.begin() + (it - r->members.begin()));
            r->members.erase(it);
        }
        // Slots are cleared, not erased, so the other children keep their indices until the
        // rebuild.
        for (auto& child : r->childColliders)
            if (child == &c) child = nullptr;
        r->dirty = true;
        _anyDirty = true;
    } else {
        DestroyRecord(r);
    }
}

void WorldImpl::AddCollider(Collider& c) {
    if (!c._body) Attach(c);
}

void WorldImpl::RemoveCollider(Collider& c, bool notify) {
    // Exits are copied out while the pairs are dropped and delivered only after Detach, so
    // receivers see the collider already gone. Pairs that never entered get no exit.
    std::vector<PairState> exits;
    const ObjectId id = c.Id();
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->second.a == id || it->second.b == id) {
            if (it->second.entered) exits.push_back(it->second);
            it = _pairs.erase(it);
        } else {
            ++it;
        }
    }
    Detach(c);
    // No messages while the whole scene goes away: the receivers may be half gone.
    if (notify && !c.GetScene().TearingDown()) DeliverExits(exits);
}

void WorldImpl::ColliderShapeChanged(Collider& c) {
    BodyRecord* r = c._body;
    if (!r) return;
    if (r->kind == BodyKind::Rigid) {
        r->dirty = true;
        _anyDirty = true;
    } else {
        Rebuild(*r);
    }
}

void WorldImpl::ColliderTriggerChanged(Collider& c) {
    if (!c._body) return;
    // Trigger and solid colliders live in different kinds of record, so the change is a full leave
    // and rejoin. The active check comes after the exits have gone out.
    RemoveCollider(c, true);
    if (c.IsActiveAndEnabled()) AddCollider(c);
}

void WorldImpl::ColliderMaterialChanged(Collider& c) {
    if (c._body) ApplySettings(*c._body);
}

void WorldImpl::ColliderDestroyed(Collider& c) {
    for (auto it = _ignored.begin(); it != _ignored.end();) {
        const uint64_t k = *it;
        // A key packs two 32-bit instance ids, and the collider may be in either half: destroying
        // id 7 drops both (7, 9) and (3, 7).
        if (uint32_t(k >> 32) == c.InstanceId() || uint32_t(k) == c.InstanceId()) it = _ignored.erase(it);
        else ++it;
    }
}

void WorldImpl::AddRigidbody(Rigidbody& rb) {
    if (rb._body) return;
    BodyRecord* r = NewRecord(BodyKind::Rigid, rb.GetTransform());
    r->rigidbody.Reset(&rb);
    r->rigidbodyPtr = &rb;
    r->kinematic = rb._isKinematic;
    // Must be set before the loop, or Attach would treat this body as absent and make the
    // colliders static again.
    rb._body = r;
    // Colliders already in the world that now belong to this body move over.
    for (Collider* c : rb.GetComponentsInChildren<Collider>(false)) {
        // Skips colliders outside the world and those that belong to another body, such as a
        // nested one.
        if (!c->_body || FindAttached(*c) != &rb) continue;
        Detach(*c);
        Attach(*c);
    }
    Rebuild(*r);
}

void WorldImpl::RemoveRigidbody(Rigidbody& rb) {
    BodyRecord* r = rb._body;
    if (!r) return;
    // A copy, because Detach erases from r->members during the loop. Triggers are gathered
    // separately since they sit in their own records.
    std::vector<Collider*> moving = r->members;
    for (auto& other : _records)
        if (other->kind == BodyKind::Trigger && other->rigidbody.Get() == &rb) moving.push_back(other->members[0]);
    for (Collider* c : moving) Detach(*c);
    rb._body = nullptr;
    DestroyRecord(r);
    // What stays live becomes static, or joins a body further up.
    for (Collider* c : moving)
        if (c->IsActiveAndEnabled() && !c->GetGameObject()->IsDestroying()) Attach(*c);
}

void WorldImpl::RigidbodySettingsChanged(Rigidbody& rb) {
    if (rb._body) ApplySettings(*rb._body);
}

void WorldImpl::RigidbodyKinematicChanged(Rigidbody& rb) {
    BodyRecord* r = rb._body;
    if (!r || !r->object) return;
    const bool wasIn = r->inWorld;
    // The body leaves the world while its kinematic state changes and rejoins only after
    // ApplySettings, because Bullet files a body by its flags when it is added.
    RemoveFromWorld(*r);
    r->Body()->setLinearVelocity(btVector3(0, 0, 0));
    r->Body()->setAngularVelocity(btVector3(0, 0, 0));
    // Start from where the transform is now, whatever Bullet last had.
    const Transform& t = *r->transform;
    // Bullet places a body at its centre of mass, so the offset is rotated and added: position (0,
    // 2, 0), unrotated, with centre (0, 0.5, 0) gives (0, 2.5, 0).
    const btTransform pose = Pose(t.Position() + t.Rotation() * r->centerOfMass, t.Rotation());
    r->Body()->setWorldTransform(pose);
    r->Body()->setInterpolationWorldTransform(pose);
    r->stamp = t.ChangeStamp();
    r->poseStale = false;
    ApplySettings(*r);
    if (wasIn) AddToWorld(*r);
    r->Body()->activate(true);
}

void WorldImpl::RigidbodyCenterOfMassChanged(Rigidbody& rb) {
    if (rb._body) {
        rb._body->dirty = true;
        _anyDirty = true;
    }
}

void WorldImpl::SetGravity(const Vector3& g) {
    _gravity = g;
    _world->setGravity(ToBt(g));
    for (auto& r : _records)
        if (r->kind == BodyKind::Rigid) {
            // Bullet keeps gravity per body and its world setter skips sleeping ones, so each
            // rigid body is updated and woken; otherwise a resting body would stay put.
            ApplySettings(*r);
            r->Body()->activate(true);
        }
}

}  // namespace engine::physics_detail

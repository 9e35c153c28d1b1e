// The Bullet world behind PhysicsWorld: body records and their Bullet objects,
// pair rules, pushing moved transforms, stepping and writing poses back.
// Elsewhere: Registration.cpp (components joining and leaving), Contacts.cpp
// (messages), Queries.cpp, Shapes.cpp, JointConstraints.cpp. Index:
//   Records ...... making, rebuilding and refreshing a body's Bullet object
//   Pair rules ... which pairs Bullet may collide (layer matrix, per-pair ignores)
//   Sync and step  pushing moved transforms, one step, poses written back
#include "engine/physics/detail/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::physics_detail {
namespace {

// This callback replaces Bullet's own group and mask test, so NeedPair decides for every pair of
// objects that have records.
struct PairFilter final : btOverlapFilterCallback {
    const WorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = WorldImpl::RecordOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = WorldImpl::RecordOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        return world->NeedPair(*a, *b);
    }
};

// Two touching surfaces take the mean of their friction and bounciness.
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Surfaces of 0.6 and 0.2 give 0.4. Bullet's default multiplies them, which would give 0.12.
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

}  // namespace

WorldImpl::WorldImpl() {
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    // A moved body only refits its box in the tree; pairs are looked for once, at the
    // step. Queries between steps read the tree, not the pairs, so they see the move.
    _broadphase->m_deferedcollide = true;
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _config.get());
    _world->setGravity(ToBt(_gravity));
    // Bullet then refreshes bounding boxes of active objects only. Code that moves an object by
    // hand must call updateSingleAabb, or queries and pairs would use the old box.
    _world->setForceUpdateAllAabbs(false);
    auto filter = std::make_unique<PairFilter>();
    filter->world = this;
    _world->getPairCache()->setOverlapFilterCallback(filter.get());
    // The pair cache keeps a raw pointer, so the filter has to live as long as the world.
    _filter = std::move(filter);
    // These hooks are globals in Bullet, shared by every world in the process.
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;
}

// Takes things down from the outside in: vehicles and constraints point at bodies, so they go
// before the bodies do. Back pointers in the components are cleared, so a vehicle destroyed later
// does not call into this world.
WorldImpl::~WorldImpl() {
    DropWatches();
    for (Vehicle* v : _vehicles)
        if (v->_state) {
            DropVehicle(*v->_state);
            v->_state->world = nullptr;
        }
    _vehicles.clear();
    for (auto& j : _jointRecords) {
        DestroyConstraint(*j);
        if (j->joint && Object::Find(j->joint->Id())) j->joint->_record = nullptr;
    }
    for (auto& r : _records) {
        RemoveFromWorld(*r);
        for (Collider* c : r->members)
            if (Object::Find(c->Id())) c->_body = nullptr;
        if (r->rigidbodyPtr && Object::Find(r->rigidbodyPtr->Id())) r->rigidbodyPtr->_body = nullptr;
    }
    _records.clear();
}

WorldImpl& WorldImpl::Of(const Component& c) { return c.GetScene().System<PhysicsWorld>().Impl(); }
WorldImpl* WorldImpl::Find(const Component& c) {
    auto* w = c.GetScene().FindSystem<PhysicsWorld>();
    return w ? &w->Impl() : nullptr;
}

// ---- Records -------------------------------------------------------------------------------------

BodyRecord* WorldImpl::NewRecord(BodyKind kind, Transform* owner) {
    auto r = std::make_unique<BodyRecord>();
    r->kind = kind;
    r->transform = owner;
    r->owner = owner->GetGameObject();
    // Records are held by pointer, so their addresses stay valid when the list grows. Components,
    // joints and Bullet's user pointers rely on that.
    _records.push_back(std::move(r));
    _watchesStale = true;
    return _records.back().get();
}

// Joints go first because their constraints refer to this body. `r` is dangling afterwards, and so
// may be entries in the watch map; marking it stale makes the next Sync take the full path, which
// does not read them.
void WorldImpl::DestroyRecord(BodyRecord* r) {
    DropJoints(*r);
    RemoveFromWorld(*r);
    auto it = std::find_if(_records.begin(), _records.end(), [r](auto& p) { return p.get() == r; });
    if (it != _records.end()) _records.erase(it);
    _watchesStale = true;
}

void WorldImpl::AddToWorld(BodyRecord& r) {
    if (r.inWorld || !r.object) return;
    // Group 1 with mask -1 lets everything through; the pair rules live in the overlap filter
    // instead.
    if (r.kind == BodyKind::Rigid) _world->addRigidBody(r.Body(), 1, -1);
    else _world->addCollisionObject(r.object.get(), 1, -1);
    r.inWorld = true;
    r.placedAt = ++_placements;
}

void WorldImpl::RemoveFromWorld(BodyRecord& r) {
    if (!r.inWorld) return;
    // Must come before the removal: a raycast vehicle holds a pointer to its chassis and would act
    // on it in the next step.
    if (r.kind == BodyKind::Rigid) DetachVehicles(r.Body());
    if (r.kind == BodyKind::Rigid) _world->removeRigidBody(r.Body());
    else _world->removeCollisionObject(r.object.get());
    r.inWorld = false;
}

// Removing and re-adding throws away Bullet's cached pairs, so the filter judges each of them
// again. A record outside the world needs nothing, since its pairs are found when it is added.
void WorldImpl::Refresh(BodyRecord& r) {
    if (!r.inWorld) return;
    RemoveFromWorld(r);
    AddToWorld(r);
    // Its pairs changed: a sleeping body wakes, or it would keep resting on a pair it lost.
    if (r.kind == BodyKind::Rigid && !r.kinematic) r.Body()->activate(true);
}

// Builds the shapes again from the members, works out the centre of mass, and puts the object back
// in the world with fresh stamps. The Bullet object itself is made once and reused, so a body
// keeps its velocity across rebuilds. Constraints of a rigid body are dropped here and made again
// at the end of Sync.
void WorldImpl::Rebuild(BodyRecord& r) {
    RemoveFromWorld(r);
    if (r.kind == BodyKind::Rigid) DropJoints(r);
    Transform& t = *r.transform;
    const Vector3 bodyPos = t.Position();
    const Quaternion bodyRot = t.Rotation();
    // Takes world-space offsets and rotations into the body's own frame.
    const Quaternion inv = glm::inverse(bodyRot);

    auto compound = std::make_unique<btCompoundShape>(true, int(r.members.size()));
    std::vector<ChildShape> shapes;
    std::vector<btTransform> locals;
    std::vector<float> volumes;
    r.childColliders.clear();
    r.placements.resize(r.members.size());
    _watchesStale = true;
    btTransform pose;
    if (r.kind == BodyKind::Controller) {
        // A controller has exactly this one member in use. It takes its sizes already scaled and
        // always stands upright, whatever its transform's rotation.
        auto& cc = static_cast<CharacterController&>(*r.members[0]);
        ChildShape cs;
        Vector3 offset;
        if (BuildShape(cc, Vec3::One, false, cs, offset)) {
            shapes.push_back(std::move(cs));
            locals.push_back(btTransform::getIdentity());
            r.childColliders.push_back(&cc);
        }
        // Remembered so that PlaceController can tell a plain move from a change of size.
        r.controllerShape = {cc.ScaledRadius(), cc.ScaledHeight(), 0};
        r.placements[0].transform = &t;
        r.placements[0].stamp = t.ChangeStamp();
        pose = Pose(cc.WorldCenter(), Quat::Identity);
    } else {
        for (size_t i = 0; i < r.members.size(); ++i) {
            Collider* c = r.members[i];
            Transform& ct = *c->GetTransform();
            const Vector3 scale = ct.LossyScale();
            MemberPlacement& mp = r.placements[i];
            mp.transform = &ct;
            mp.stamp = ct.ChangeStamp();
            // SyncRecord compares against these values later to see whether a member shifted
            // relative to the body or just moved along with it.
            mp.localPosition = inv * (ct.Position() - bodyPos);
            mp.localRotation = glm::normalize(inv * ct.Rotation());
            mp.scale = scale;
            ChildShape cs;
            Vector3 offset;
            // A collider without a usable shape is skipped but keeps its placement, so its moves
            // are still noticed. Placements therefore run parallel to the members, while `locals`,
            // `volumes`, `shapes` and `childColliders` run parallel to each other.
            if (!BuildShape(*c, scale, r.kind == BodyKind::Rigid, cs, offset)) continue;
            const Vector3 lp = mp.localPosition + mp.localRotation * offset;
            locals.push_back(Pose(lp, mp.localRotation));
            volumes.push_back(ShapeVolume(*c, scale));
            shapes.push_back(std::move(cs));
            r.childColliders.push_back(c);
        }
        pose = Pose(bodyPos, bodyRot);
    }
    if (r.kind == BodyKind::Rigid) {
        Rigidbody& rb = *r.rigidbodyPtr;
        Vector3 com{0};
        if (rb._customCenterOfMass) {
            com = rb._centerOfMass;
        } else {
            float total = 0;
            // Mean of the shape origins weighted by volume: volume 1 at x = 0 and volume 3 at x =
            // 2 give (0 + 6) / 4 = 1.5.
            for (size_t i = 0; i < locals.size(); ++i) {
                com += FromBt(locals[i].getOrigin()) * volumes[i];
                total += volumes[i];
            }
            com = total > 0 ? com / total : Vec3::Zero;
        }
        r.centerOfMass = com;
        // Bullet turns a body about its origin, so the children shift back by the centre of mass
        // and the pose shifts forward by it. With a centre at x = 1.5, children at 0 and 2 move to
        // -1.5 and 0.5 and stay where they were in the world.
        for (auto& l : locals) l.setOrigin(l.getOrigin() - ToBt(com));
        pose = Pose(bodyPos + bodyRot * com, bodyRot);
    }
    // Children are added in `childColliders` order; Resolve depends on that to map a child index
    // to its collider.
    for (size_t i = 0; i < shapes.size(); ++i) compound->addChildShape(locals[i], shapes[i].shape.get());

    if (!r.object) {
        if (r.kind == BodyKind::Rigid) {
            btRigidBody::btRigidBodyConstructionInfo info(r.rigidbodyPtr->_mass, nullptr, compound.get());
            info.m_friction = 0.6f;
            r.object = std::make_unique<btRigidBody>(info);
        } else {
            r.object = std::make_unique<btCollisionObject>();
        }
    }
    // A lone child placed at the body's origin is used directly (much cheaper
    // contacts than a compound); compound child indices then all read as that child.
    btCollisionShape* used = compound.get();
    // A single unrotated collider on a rigid body usually passes even when it has an offset: the
    // computed centre of mass equals that offset, so its local origin becomes zero.
    if (shapes.size() == 1) {
        const btTransform& l = locals[0];
        if (l.getOrigin().length2() < 1e-12f && std::fabs(l.getRotation().getW()) > 1.0f - 1e-7f)
            used = shapes[0].shape.get();
    }
    r.object->setCollisionShape(used);
    r.shape = used;
    r.compound = std::move(compound);  // the old compound goes only after the object let go of it
    r.shapes = std::move(shapes);
    r.object->setUserPointer(&r);
    r.object->setWorldTransform(pose);
    r.poseStale = false;
    // Both poses are set, or Bullet would see the jump between them as motion.
    if (r.kind == BodyKind::Rigid) r.Body()->setInterpolationWorldTransform(pose);
    // The object may be a reused one, so the type flags are cleared before the kind sets its own.
    int flags = r.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    switch (r.kind) {
        case BodyKind::Static: flags |= btCollisionObject::CF_STATIC_OBJECT; break;
        case BodyKind::Trigger:
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            r.object->forceActivationState(DISABLE_DEACTIVATION);
            break;
        case BodyKind::Controller:
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            r.object->forceActivationState(DISABLE_DEACTIVATION);
            break;
        case BodyKind::Rigid: break;
    }
    r.object->setCollisionFlags(flags);
    r.stamp = t.ChangeStamp();
    r.layer = t.GetGameObject()->Layer();
    r.dirty = false;
    // Has to run before AddToWorld, because Bullet reads the body's static state and gravity flag
    // while adding it.
    ApplySettings(r);
    // A rigid body without colliders still falls and carries joints, so it joins the world. The
    // other kinds are of no use without a shape.
    if (r.kind == BodyKind::Rigid || !r.childColliders.empty()) AddToWorld(r);
}

void WorldImpl::ApplySettings(BodyRecord& r) {
    if (!r.object) return;
    // One material serves the whole body: that of its first member.
    const PhysicMaterial mat = r.members.empty() ? PhysicMaterial{} : r.members[0]->Material();
    r.object->setFriction(mat.dynamicFriction);
    r.object->setRestitution(mat.bounciness);
    if (r.kind != BodyKind::Rigid) return;
    Rigidbody& rb = *r.rigidbodyPtr;
    btRigidBody* body = r.Body();
    r.kinematic = rb._isKinematic;
    btVector3 inertia(0, 0, 0);
    // Bullet treats zero mass as immovable, which is what keeps a kinematic body from being
    // pushed.
    const float mass = r.kinematic ? 0.0f : rb._mass;
    if (!r.kinematic) {
        if (r.compound && r.compound->getNumChildShapes() > 0) r.shape->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    body->setMassProps(mass, inertia);
    // Read after setMassProps, which changes the static flag itself according to the mass.
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    // The DISABLE states can only be left by force. The last branch touches just those two, so a
    // sleeping body stays asleep when its settings change.
    if (r.Idle()) body->forceActivationState(DISABLE_SIMULATION);
    else if (r.kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
    else if (body->getActivationState() == DISABLE_DEACTIVATION || body->getActivationState() == DISABLE_SIMULATION)
        body->forceActivationState(ACTIVE_TAG);
    if (!r.Idle()) {
        // It stops being inert, and so do its joint partners: their poses count again.
        FreshenPose(r);
        for (JointRecord* j : r.joints) {
            FreshenPose(*j->a);
            if (j->b) FreshenPose(*j->b);
        }
    }
    // Without this flag, adding the body to the world would overwrite its own gravity, including
    // the zero used when gravity is off.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet stores gravity as a force computed from the current mass, so this follows
    // setMassProps.
    body->setGravity(rb._useGravity && !r.kinematic ? ToBt(_gravity) : btVector3(0, 0, 0));
    body->setDamping(0, 0);  // drag is applied per step with the usual formula
    const uint32_t c = rb._constraints;
    // A factor of 0 removes all motion along or about that world axis.
    body->setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body->setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    body->updateInertiaTensor();
    if (rb._detection != CollisionDetectionMode::Discrete && r.compound && r.compound->getNumChildShapes() > 0) {
        btVector3 mn, mx;
        r.shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 ext = (mx - mn) * 0.5f;
        // Half extents of 0.5, 0.1 and 1 give 0.1: movement over 0.05 in a step is swept with a
        // sphere of radius 0.08. The floor of 0.01 keeps the threshold above 0, which would switch
        // the sweep off.
        const float minExtent = std::max(0.01f, std::min(ext.x(), std::min(ext.y(), ext.z())));
        body->setCcdMotionThreshold(minExtent * 0.5f);
        body->setCcdSweptSphereRadius(minExtent * 0.8f);
    } else {
        body->setCcdMotionThreshold(0);
        body->setCcdSweptSphereRadius(0);
    }
}

// ---- Pair rules -------------------------------------------------------------------------------------

bool WorldImpl::NeedPair(const BodyRecord& a, const BodyRecord& b) const {
    if (&a == &b || a.Hollow() || b.Hollow()) return false;
    if (LayersIgnored(a.layer, b.layer)) return false;
    // A trigger counts as moving when it belongs to a rigidbody.
    auto moving = [](const BodyRecord& r) {
        return r.kind == BodyKind::Rigid || r.kind == BodyKind::Controller ||
               (r.kind == BodyKind::Trigger && r.rigidbody.Get() != nullptr);
    };
    if (a.kind == BodyKind::Trigger || b.kind == BodyKind::Trigger) {
        // Two things that both stand still, such as a static collider and a free trigger, never
        // report each other.
        if (!moving(a) && !moving(b)) return false;
        // A body's own triggers do not report the body itself.
        const Rigidbody* ra = a.kind == BodyKind::Rigid ? a.rigidbodyPtr : a.rigidbody.Get();
        const Rigidbody* rb = b.kind == BodyKind::Rigid ? b.rigidbodyPtr : b.rigidbody.Get();
        if (ra && ra == rb) return false;
    } else {
        const bool dynA = a.kind == BodyKind::Rigid && !a.kinematic;
        const bool dynB = b.kind == BodyKind::Rigid && !b.kinematic;
        // Solid pairs need at least one dynamic body. Controllers and kinematic bodies do not
        // respond to Bullet's contacts, so pairs among them and static colliders are left out.
        if (!dynA && !dynB) return false;
    }
    if (!_ignored.empty() && !a.members.empty() && !b.members.empty()) {
        // The pair is dropped only if every collider combination is ignored. With two colliders
        // against one and a single ignored combination, the bodies still pair up.
        for (Collider* ca : a.members)
            for (Collider* cb : b.members)
                if (!_ignored.count(PairKey(*ca, *cb))) return true;
        return false;
    }
    return true;
}

void WorldImpl::SetIgnore(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    if (ignore) _ignored.insert(PairKey(a, b));
    else _ignored.erase(PairKey(a, b));
    // Pairs are filtered when Bullet finds them: re-add both so the choice takes effect now.
    if (a._body) Refresh(*a._body);
    if (b._body) Refresh(*b._body);
}

// Keeps the matrix symmetric: ignoring 3 and 5 sets bit 5 in row 3 and bit 3 in row 5. The rows
// change together, so comparing one is enough. Existing pairs are judged again at the next Sync.
void WorldImpl::SetLayersIgnored(int a, int b, bool ignore) {
    const uint32_t before = _layerIgnore[a];
    if (ignore) {
        _layerIgnore[a] |= 1u << b;
        _layerIgnore[b] |= 1u << a;
    } else {
        _layerIgnore[a] &= ~(1u << b);
        _layerIgnore[b] &= ~(1u << a);
    }
    if (_layerIgnore[a] != before) _layersChanged = true;
}

bool WorldImpl::Ignored(const Collider& a, const Collider& b) const {
    return !_ignored.empty() && _ignored.count(PairKey(a, b)) > 0;
}

Collider* WorldImpl::Resolve(const btCollisionObject* object, int childIndex) {
    BodyRecord* r = RecordOf(object);
    if (!r) return nullptr;
    // With a single collider the index does not matter, which covers a shape used without its
    // compound, where Bullet gives no child index.
    if (r->childColliders.size() == 1) return r->childColliders[0];
    if (childIndex >= 0 && size_t(childIndex) < r->childColliders.size()) return r->childColliders[size_t(childIndex)];
    return nullptr;
}

Vector3 WorldImpl::PreStepVelocity(const Rigidbody& rb) {
    // Taken after drag and before the solver runs, so it is the speed before any contact changed
    // it.
    return rb._body ? rb._body->preStepVelocity : Vec3::Zero;
}

// ---- Sync and step -----------------------------------------------------------------------------------

void WorldImpl::PlaceController(BodyRecord& r) {
    auto& cc = static_cast<CharacterController&>(*r.members[0]);
    // Size is built into the shape, so a change beyond the tolerance needs a rebuild; otherwise
    // moving the pose is enough.
    if (std::fabs(cc.ScaledRadius() - r.controllerShape.x) > 1e-6f ||
        std::fabs(cc.ScaledHeight() - r.controllerShape.y) > 1e-6f) {
        Rebuild(r);
        return;
    }
    r.object->setWorldTransform(Pose(cc.WorldCenter(), Quat::Identity));
    if (r.inWorld) _world->updateSingleAabb(r.object.get());
    r.stamp = r.transform->ChangeStamp();
}

// Brings one record up to date with its transforms by comparing change stamps, doing the cheapest
// thing that suffices: nothing, a new pose, or a rebuild.
void WorldImpl::SyncRecord(BodyRecord& r) {
    Transform& t = *r.transform;
    if (r.dirty) {
        Rebuild(r);
        return;
    }
    const int layer = r.owner->Layer();
    // Layers are read by the pair filter, so a change re-adds the object, which also drops a
    // vehicle built on it.
    if (layer != r.layer) {
        r.layer = layer;
        Refresh(r);
    }
    switch (r.kind) {
        case BodyKind::Rigid: {
            const bool moved = t.ChangeStamp() != r.stamp;
            bool membersMoved = false;
            for (const MemberPlacement& mp : r.placements)
                if (mp.transform->ChangeStamp() != mp.stamp) membersMoved = true;
            if (!moved && !membersMoved) return;
            // Nothing can see the pose of such a body, so it is only marked stale. FreshenPose
            // catches up when the body or a joint partner stops being idle.
            if (r.placements.empty() && Inert(r)) {
                r.stamp = t.ChangeStamp();
                r.poseStale = true;
                return;
            }
            const Vector3 bodyPos = t.Position();
            const Quaternion bodyRot = t.Rotation();
            const Quaternion inv = glm::inverse(bodyRot);
            for (size_t i = 0; i < r.placements.size(); ++i) {
                MemberPlacement& mp = r.placements[i];
                Transform& ct = *mp.transform;
                if (ct.ChangeStamp() == mp.stamp) continue;
                // Queued rather than moved now, because attaching can change the record list that
                // Sync is walking.
                if (FindAttached(*r.members[i]) != r.rigidbodyPtr) {
                    _reattach.emplace_back(r.members[i]);  // moved out from under this body
                    continue;
                }
                // Moving the body also changes its children's stamps. If the relative placement
                // still matches, only the stamp is renewed and the shapes are kept.
                if (!Near(inv * (ct.Position() - bodyPos), mp.localPosition) ||
                    !Near(glm::normalize(inv * ct.Rotation()), mp.localRotation) || !Near(ct.LossyScale(), mp.scale)) {
                    Rebuild(r);
                    r.Body()->activate(true);
                    return;
                }
                mp.stamp = ct.ChangeStamp();
            }
            if (moved) {
                const btTransform pose = Pose(bodyPos + bodyRot * r.centerOfMass, bodyRot);
                r.Body()->setWorldTransform(pose);
                // A kinematic body keeps its old interpolation pose: Bullet divides the difference
                // by the step time to get its velocity. A move of 0.1 m in a 0.02 s step pushes
                // others at 5 m/s. For a dynamic body the move is a teleport without speed.
                if (!r.kinematic) r.Body()->setInterpolationWorldTransform(pose);
                r.Body()->activate(true);
                if (r.inWorld && !r.Idle()) _world->updateSingleAabb(r.object.get());
                r.stamp = t.ChangeStamp();
            }
            return;
        }
        case BodyKind::Controller:
            if (t.ChangeStamp() != r.stamp) PlaceController(r);
            return;
        case BodyKind::Static:
        case BodyKind::Trigger:
            if (t.ChangeStamp() == r.stamp) return;
            // A static collider should have no rigidbody above it, and a trigger should have the
            // one it was recorded with.
            if (FindAttached(*r.members[0]) != (r.kind == BodyKind::Trigger ? r.rigidbody.Get() : nullptr)) {
                _reattach.emplace_back(r.members[0]);  // reparented onto or off a body
                r.stamp = t.ChangeStamp();
                return;
            }
            // Scale is built into the shapes, unlike position and rotation.
            if (!Near(t.LossyScale(), r.placements[0].scale)) {
                Rebuild(r);
                return;
            }
            r.object->setWorldTransform(Pose(t.Position(), t.Rotation()));
            if (r.inWorld) _world->updateSingleAabb(r.object.get());
            r.placedAt = ++_placements;
            r.stamp = t.ChangeStamp();
            r.placements[0].stamp = r.stamp;
            return;
    }
}

// True when neither the body nor a joint partner is active in the simulation. A joint without a
// second record is tied to the world and does not count.
bool WorldImpl::Inert(const BodyRecord& r) const {
    if (!r.Idle()) return false;
    for (const JointRecord* j : r.joints) {
        const BodyRecord* other = j->a == &r ? j->b : j->a;
        if (other && !other->Idle()) return false;
    }
    return true;
}

void WorldImpl::FreshenPose(BodyRecord& r) {
    if (!r.poseStale || r.kind != BodyKind::Rigid || !r.object) return;
    r.poseStale = false;
    const Transform& t = *r.transform;
    const btTransform pose = Pose(t.Position() + t.Rotation() * r.centerOfMass, t.Rotation());
    r.Body()->setWorldTransform(pose);
    r.Body()->setInterpolationWorldTransform(pose);
    r.stamp = t.ChangeStamp();
}

// `before` is the global change count from just before the caller's own transform writes. If the
// world was in sync then, those writes need no sync either; otherwise earlier changes are still
// pending and the count must stay.
void WorldImpl::MarkSynced(uint64_t before) {
    if (before == _syncedChanges && !_anyDirty) _syncedChanges = Transform::GlobalChangeCount();
}

void WorldImpl::TransformMoved(Transform& t) {
    auto it = _watches.find(&t);
    // The flag keeps a transform in the queue once, however often it moves before the next sync.
    if (it == _watches.end() || it->second.queued) return;
    it->second.queued = true;
    _moved.push_back(&t);
}

void WorldImpl::DropWatches() {
    // Looked up by the stored id, since the transform may have been destroyed while it was
    // watched.
    for (auto& [t, w] : _watches)
        if (Object::Find(w.id) == t) t->SetWatcher(nullptr);
    _watches.clear();
    _moved.clear();
}

void WorldImpl::RebuildWatches() {
    DropWatches();
    auto watch = [this](Transform* t, BodyRecord* r) {
        if (!t) return;
        Watch& w = _watches[t];
        w.id = t->Id();
        // A body's transform is often also that of one of its colliders, so the same record would
        // be listed twice.
        if (std::find(w.records.begin(), w.records.end(), r) == w.records.end()) w.records.push_back(r);
        t->SetWatcher(this);
        (void)t->LocalToWorldMatrix();  // up to date, so its next change is told
    };
    for (auto& r : _records) {
        watch(r->transform, r.get());
        for (const MemberPlacement& mp : r->placements) watch(mp.transform, r.get());
    }
    _watchesStale = false;
}

void WorldImpl::SyncMoved() {
    std::vector<Transform*> moved;
    // Swapped out first, so moves reported while records are syncing go into a new queue instead
    // of the list being walked.
    moved.swap(_moved);
    for (Transform* t : moved) {
        auto it = _watches.find(t);
        if (it == _watches.end()) continue;
        it->second.queued = false;
        // Syncing a record may rebuild it: that marks the watches stale but leaves
        // this map and the records alone until the next full sync.
        for (BodyRecord* r : it->second.records) SyncRecord(*r);
        (void)t->LocalToWorldMatrix();
    }
}

void WorldImpl::Sync() {
    const uint64_t changes = Transform::GlobalChangeCount();
    // Nothing moved since the last sync, so the records are skipped. Joints may still be waiting
    // for their constraint and are looked at anyway.
    if (changes == _syncedChanges && !_anyDirty && !_layersChanged) {
        for (auto& j : _jointRecords)
            if (!j->constraint) BuildJoint(*j);
        return;
    }
    // The watch queue is trusted only when no wider change is pending; otherwise every record is
    // checked.
    const bool full = _watchesStale || _anyDirty || _layersChanged || _syncedChanges == ~uint64_t(0);
    if (_layersChanged) {
        _layersChanged = false;
        for (auto& r : _records) Refresh(*r);
    }
    if (full) {
        for (size_t i = 0; i < _records.size(); ++i) SyncRecord(*_records[i]);
    } else {
        SyncMoved();
    }
    if (!_reattach.empty()) {
        std::vector<Ref<Collider>> moving;
        moving.swap(_reattach);
        // The collider may have been destroyed or detached since it was queued, so both are
        // checked.
        for (auto& ref : moving)
            if (Collider* c = ref.Get(); c && c->_body) {
                Detach(*c);
                Attach(*c);
            }
        // Attaching marks the bodies on either side dirty; they are rebuilt now, so a step never
        // runs with their old shapes.
        for (size_t i = 0; i < _records.size(); ++i)
            if (_records[i]->dirty) Rebuild(*_records[i]);
    }
    // A full scan leaves the queue alone: what it holds is only synced once more.
    if (_watchesStale) RebuildWatches();
    _anyDirty = false;
    _syncedChanges = Transform::GlobalChangeCount();
    // Joints come last: a constraint needs both bodies built, and the rebuilds above have dropped
    // some.
    for (auto& j : _jointRecords)
        if (!j->constraint) BuildJoint(*j);
}

// One fixed step in a set order: transforms into Bullet, requested moves, drag, vehicles,
// simulation, poses back to the transforms, then contact messages, which thus see the new poses.
void WorldImpl::Step(float dt) {
    _lastDt = dt;
    _syncedChanges = ~uint64_t(0);  // a step always looks at everything
    Sync();
    for (auto& rp : _records) {
        BodyRecord& r = *rp;
        if (r.kind != BodyKind::Rigid) continue;
        btRigidBody* body = r.Body();
        if (r.hasMovePosition || r.hasMoveRotation) {
            Transform& t = *r.transform;
            // A half that was not requested keeps the transform's present value.
            const Vector3 p = r.hasMovePosition ? r.movePosition : t.Position();
            const Quaternion q = r.hasMoveRotation ? r.moveRotation : t.Rotation();
            r.hasMovePosition = r.hasMoveRotation = false;
            const btTransform pose = Pose(p + q * r.centerOfMass, q);
            body->setWorldTransform(pose);
            if (!r.kinematic) body->setInterpolationWorldTransform(pose);
            body->activate(true);
            if (r.inWorld && !r.Idle()) _world->updateSingleAabb(body);
            t.SetPositionAndRotation(p, q);
            // The stamps are renewed after the write, so the next sync does not take this move for
            // one made by hand.
            r.stamp = t.ChangeStamp();
            for (MemberPlacement& mp : r.placements) mp.stamp = mp.transform->ChangeStamp();
        }
        // Kinematic and sleeping bodies get no drag, only a recorded velocity.
        if (r.kinematic || !body->isActive()) {
            r.preStepVelocity = FromBt(body->getLinearVelocity());
            continue;
        }
        const Rigidbody& rb = *r.rigidbodyPtr;
        // Drag 2 at a step of 0.02 s keeps 0.96 of the speed. The clamp stops strong drag at zero:
        // drag 60 would give -0.2 and reverse the motion.
        if (rb._drag > 0) body->setLinearVelocity(body->getLinearVelocity() * Mathf::Clamp01(1.0f - rb._drag * dt));
        if (rb._angularDrag > 0)
            body->setAngularVelocity(body->getAngularVelocity() * Mathf::Clamp01(1.0f - rb._angularDrag * dt));
        r.preStepVelocity = FromBt(body->getLinearVelocity());
    }
    // After Sync, so vehicles are built on current bodies, and before the simulation, which runs
    // them as actions.
    PrepareVehicles();
    // With 0 substeps Bullet makes a single step of exactly `dt`, with no leftover time carried
    // over.
    _world->stepSimulation(dt, 0, dt);
    ++_steps;
    for (auto& rp : _records) {
        BodyRecord& r = *rp;
        // Sleeping bodies are skipped, which leaves their transforms and stamps unchanged.
        if (r.kind != BodyKind::Rigid || r.kinematic || !r.inWorld || !r.Body()->isActive()) continue;
        const btTransform& pose = r.Body()->getWorldTransform();
        const Quaternion q = glm::normalize(FromBt(pose.getRotation()));
        // Undoes the shift made in Rebuild: a Bullet origin at height 2 with the centre of mass
        // 0.5 up puts an unrotated transform at 1.5.
        const Vector3 p = FromBt(pose.getOrigin()) - q * r.centerOfMass;
        // If the simulation yields a non-finite position, the transform keeps its last good one.
        if (!FiniteAll(p)) continue;
        r.transform->SetPositionAndRotation(p, q);
        r.stamp = r.transform->ChangeStamp();
        for (MemberPlacement& mp : r.placements) mp.stamp = mp.transform->ChangeStamp();
    }
    ProcessContacts();
}

}  // namespace engine::physics_detail

// Collide-and-slide for the capsule controller, on Bullet convex sweeps:
// push out of overlaps, rise (jump part and step-up), slide horizontally,
// come down (fall and step-down). A step is kept only when it lands on
// walkable ground no higher than the step offset.
#include "engine/physics/CharacterController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
using namespace physics_detail;

namespace {

// Most sweeps one Slide makes. Each pass deals with one contact, and motion left after the last
// pass is dropped.
constexpr int kSlideIterations = 5;
// Most push-outs per Move; each one resolves only the deepest overlap found.
constexpr int kDepenetrateIterations = 4;

// The nearest obstacle of one sweep. The fraction is of the full swept length, skin included, and
// the collider is null unless hit is set.
struct SweepHit {
    bool hit = false;
    float fraction = 1.0f;
    Vector3 point{0};
    Vector3 normal{0};
    Collider* collider = nullptr;
};

/// Whole Bullet objects the capsule can stand on or bump into.
bool Blocks(const WorldImpl& world, const CharacterController& cc, const btCollisionObject* self,
            const btCollisionObject* o) {
    if (o == self) return false;
    const BodyRecord* r = WorldImpl::RecordOf(o);
    if (!r || r->kind == BodyKind::Trigger || r->Hollow()) return false;
    // Layer pairs are settled here, before any exact shape test. Ignored collider pairs have to
    // wait until a hit has been resolved to its collider.
    return !world.LayersIgnored(cc.GetGameObject()->Layer(), r->owner->Layer());
}

/// Colliders on the controller's own children (hit boxes, held items) never block it.
bool Own(const CharacterController& cc, const Collider& c) {
    return c.GetTransform()->IsChildOf(cc.GetTransform());
}

// Keeps the nearest hit that faces the motion. A rejected hit returns the closest fraction
// unchanged, so Bullet goes on looking as if it had not happened.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const WorldImpl* world = nullptr;
    const CharacterController* cc = nullptr;
    const btCollisionObject* self = nullptr;
    btVector3 dir;
    SweepHit best;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*world, *cc, self, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& cr, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? cr.m_hitNormalLocal
                                         : cr.m_hitCollisionObject->getWorldTransform().getBasis() * cr.m_hitNormalLocal;
        // A normal this short has no usable direction and could not be normalized.
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Surfaces we move away from (or along) do not stop us.
        if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        const int child = cr.m_localShapeInfo ? cr.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = WorldImpl::Resolve(cr.m_hitCollisionObject, child);
        if (!c || c->IsTrigger() || world->Ignored(*cc, *c) || Own(*cc, *c)) return m_closestHitFraction;
        // Lowering the closest fraction also lets Bullet discard anything farther away.
        if (cr.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = cr.m_hitFraction;
            best = {true, cr.m_hitFraction, FromBt(cr.m_hitPointLocal), FromBt(n), c};
        }
        return m_closestHitFraction;
    }
};

// Finds the single deepest overlap. Adding up all contacts would push too far, since one floor can
// report several points at the same depth.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    const WorldImpl* world = nullptr;
    const CharacterController* cc = nullptr;
    const btCollisionObject* self = nullptr;
    Vector3 push{0};
    float deepest = 0;
    // Set when the capsule stands where its last move left it clear: static bodies placed
    // no later than `clearAt` are known not to overlap it, and are not tested again.
    bool skipStill = false;
    uint64_t clearAt = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!Blocks(*world, *cc, self, o)) return false;
        if (!skipStill) return true;
        const BodyRecord* r = WorldImpl::RecordOf(o);
        // Anything not static is tested again whatever its stamp. The record cannot be null here,
        // because Blocks refuses objects without one.
        return r->kind != BodyKind::Static || r->placedAt > clearAt;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const float d = cp.getDistance();
        // Overlaps up to a millimetre count as touching, so a resting capsule is not nudged on
        // every move.
        if (d > -1e-3f) return 0;
        // Bullet may report the pair in either order, and its normal points from the second object
        // towards the first. The sign is flipped when the capsule is second, so the push always
        // leads out of the obstacle.
        const bool selfFirst = w0->getCollisionObject() == self;
        Collider* c = WorldImpl::Resolve(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                         selfFirst ? index1 : index0);
        if (!c || c->IsTrigger() || world->Ignored(*cc, *c) || Own(*cc, *c)) return 0;
        const Vector3 n = FromBt(cp.m_normalWorldOnB) * (selfFirst ? 1.0f : -1.0f);
        if (-d > deepest) {
            deepest = -d;
            push = n * (-d);
        }
        return 0;
    }
};

// Chooses how Slide answers a contact: Up stops at the first one, Side treats steep ground as a
// wall, and Down stops on walkable ground but slides off steep ground.
enum class Phase { Up, Side, Down };

// The outcome of one tried path. Nothing in the scene changes while it is computed, so Move can
// compare two and drop one along with its hits.
struct Attempt {
    Vector3 position{0};
    uint32_t flags = 0;
    bool landedWalkable = false;
    std::vector<ControllerColliderHit> hits;
};

// Works out paths for one Move call. It shifts the Bullet object while resolving overlaps, but
// leaves the controller's transform to Move.
class Mover {
public:
    // Bullet's capsule height leaves out the caps: radius 0.5 and height 2 give a cylinder of 1.
    // The slope limit becomes a cosine to compare with a normal's y, so 45 degrees gives about
    // 0.707.
    Mover(WorldImpl& w, CharacterController& cc, BodyRecord& rec)
        : _world(w), _cc(cc), _rec(rec), _radius(cc.ScaledRadius()), _height(cc.ScaledHeight()),
          _shape(_radius, std::max(0.0f, _height - 2.0f * _radius)),
          _cosLimit(std::cos(Mathf::Clamp(cc.SlopeLimit(), 0.0f, 90.0f) * Mathf::Deg2Rad)) {}

    // Pushes the capsule out of what it overlaps, deepest contact first, testing again after each
    // push. If the last allowed pass still had to push, the position is returned unverified and
    // StartedClear stays false.
    Vector3 Depenetrate(Vector3 pos) {
        btCollisionObject* self = _rec.object.get();
        // The shortcut needs all three: the last move ended clear, the capsule has not been placed
        // since, and its centre is exactly where that move left it.
        const bool still = _rec.clearAfterMove && _rec.placedAt <= _rec.clearAt && pos == _rec.clearCenter;
        for (int i = 0; i < kDepenetrateIterations; ++i) {
            // contactTest reads the pose from the object itself, so it has to be set before each
            // pass.
            self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
            PenetrationCallback cb;
            cb.world = &_world;
            cb.cc = &_cc;
            cb.self = self;
            // Only the first pass tests the remembered position; after a push the capsule is
            // somewhere new and every body counts again.
            cb.skipStill = still && i == 0;
            cb.clearAt = _rec.clearAt;
            _world.World().contactTest(self, cb);
            if (cb.deepest <= 0) {
                _startedClear = true;
                break;
            }
            pos += cb.push;
        }
        return pos;
    }
    /// Whether Depenetrate ended with the capsule overlapping nothing solid.
    bool StartedClear() const { return _startedClear; }

    // Goes up, sideways, then down. Walking 0.1 forward with a stepUp of 0.3 onto a ledge 0.2 high
    // lifts the capsule 0.3, carries it over the edge and lowers it until it rests about 0.2
    // higher.
    Attempt Run(const Vector3& start, const Vector3& motion, float stepUp) {
        Attempt a;
        a.position = start;
        const float rise = std::max(motion.y, 0.0f);
        const Vector3 side(motion.x, 0.0f, motion.z);
        if (rise + stepUp > 0.0f) {
            // Contacts met only because of the step lift set flags but are not reported as hits,
            // since the caller asked for no upward motion.
            a.position = Slide(a, a.position, Vec3::Up * (rise + stepUp), Phase::Up, rise > 0.0f);
        }
        // The lift really gained beyond the jump part. Under a ceiling that stops a 0.3 lift after
        // 0.1, only 0.1 is taken back.
        const float climbed = std::max(0.0f, a.position.y - start.y - rise);
        if (Vec3::SqrMagnitude(side) > 0.0f) a.position = Slide(a, a.position, side, Phase::Side, true);
        // Adds the step lift back to the fall, so a lifted capsule does not end up hanging in the
        // air.
        const float fall = std::max(-motion.y, 0.0f) + std::min(climbed, stepUp);
        if (fall > 0.0f) a.position = Slide(a, a.position, Vec3::Down * fall, Phase::Down, true);
        return a;
    }

private:
    SweepHit Sweep(const Vector3& from, const Vector3& delta) {
        SweepHit flat;
        // A true return settles the drop, with or without a hit in flat; false means the full
        // convex sweep must decide.
        if (delta.x == 0.0f && delta.z == 0.0f && delta.y < 0.0f && FlatLanding(from, -delta.y, flat)) return flat;
        SweepCallback cb;
        cb.world = &_world;
        cb.cc = &_cc;
        cb.self = _rec.object.get();
        cb.dir = ToBt(Vec3::Normalized(delta));
        _world.World().convexSweepTest(&_shape, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                                       btTransform(btQuaternion::getIdentity(), ToBt(from + delta)), cb, 0.0f);
        return cb.best;
    }

    /// A straight drop of `drop` metres whose only possible obstacle is the flat top of one
    /// upright static box under the capsule's foot (the usual case: standing on the floor),
    /// worked out without a convex cast. False when that does not hold: then sweep.
    bool FlatLanding(const Vector3& from, float drop, SweepHit& out) {
        // Remembers the first blocking object and notes whether there is a second, which is all
        // the shortcut needs to know.
        struct Candidates final : btBroadphaseAabbCallback {
            const WorldImpl* world = nullptr;
            const CharacterController* cc = nullptr;
            const btCollisionObject* self = nullptr;
            const btCollisionObject* only = nullptr;
            bool several = false;
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (several || !Blocks(*world, *cc, self, o)) return true;
                if (only) several = true;
                else only = o;
                return true;
            }
        } cb;
        cb.world = &_world;
        cb.cc = &_cc;
        cb.self = _rec.object.get();
        btVector3 lo, hi;
        _shape.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(from)), lo, hi);
        // Stretches the capsule's bounds down by the drop, so they enclose the whole path and no
        // obstacle on it is missed.
        lo.setY(lo.y() - drop);
        _world.World().getBroadphase()->aabbTest(lo, hi, cb);
        if (cb.several) return false;
        // True with out.hit still false tells Slide that the whole drop is free.
        if (!cb.only) return true;  // nothing below within reach
        const BodyRecord* r = WorldImpl::RecordOf(cb.only);
        if (r->kind != BodyKind::Static || r->shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        const btTransform& pose = cb.only->getWorldTransform();
        // Column 1 is the box's own up axis in world space, so a box turned about the vertical
        // still qualifies.
        if (pose.getBasis().getColumn(1).y() < 1.0f - 1e-6f) return false;  // tilted
        Collider* c = WorldImpl::Resolve(cb.only, -1);
        // Falls back to the sweep, which filters such colliders itself.
        if (!c || c->IsTrigger() || _world.Ignored(_cc, *c) || Own(_cc, *c)) return false;
        const auto* box = static_cast<const btBoxShape*>(r->shape);
        const btVector3 half = box->getHalfExtentsWithMargin();
        const float edge = box->getMargin();  // the box's edges are rounded by its margin
        const float radius = _shape.getRadius();
        const btVector3 foot = ToBt(from) - btVector3(0, _shape.getHalfHeight(), 0);  // the lower cap's centre
        const btVector3 local = pose.invXform(foot);
        // The foot must be over the flat part of the top. Nearer the rim the cap could meet the
        // rounded edge, where the normal is not straight up.
        if (std::fabs(local.x()) > half.x() - edge || std::fabs(local.z()) > half.z() - edge) return false;
        // Free space under the capsule. With the foot 1.02 above the box's centre, a half height
        // of 0.5 and a radius of 0.5, the gap is 0.02; for a drop of 0.1 that gives a fraction of
        // 0.2.
        const float gap = local.y() - half.y() - radius;
        if (gap < 0.0f) return false;  // already touching: let the sweep judge
        if (gap > drop) return true;
        out.hit = true;
        out.fraction = gap / drop;
        // Straight below the foot on the box's top face: one radius down to the cap's lowest
        // point, then the gap.
        out.point = FromBt(foot) - Vector3(0, radius + gap, 0);
        out.normal = Vec3::Up;
        out.collider = c;
        return true;
    }

    // Sorts the contact by height into below, above or sides, and builds the event for components
    // only when report is set.
    void Record(Attempt& a, const SweepHit& h, const Vector3& center, const Vector3& dir, float moved,
                bool report) {
        // Distance from the capsule's centre to a cap's centre. Radius 0.5 and height 2 give 0.5
        // with a tolerance of 0.005, so contacts at least 0.495 under the centre count as below.
        const float half = std::max(0.0f, _height * 0.5f - _radius);
        const float eps = 0.01f * _radius;
        if (h.point.y <= center.y - half + eps) a.flags |= CollisionBelow;
        else if (h.point.y >= center.y + half - eps) a.flags |= CollisionAbove;
        else a.flags |= CollisionSides;
        if (!report) return;
        ControllerColliderHit hit;
        hit.controller = &_cc;
        hit.collider = h.collider;
        hit.rigidbody = h.collider->AttachedRigidbody();
        hit.gameObject = h.collider->GetGameObject();
        // A collider with no rigidbody reports its own transform instead.
        hit.transform = hit.rigidbody ? hit.rigidbody->GetTransform() : h.collider->GetTransform();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = dir;
        hit.moveLength = moved;
        a.hits.push_back(hit);
    }

    // Moves until something is met, stops a skin width short, then turns the rest of the motion
    // along the surface and tries again.
    Vector3 Slide(Attempt& a, Vector3 pos, const Vector3& move, Phase phase, bool report) {
        const float skin = std::max(0.0f, _cc.SkinWidth());
        Vector3 remaining = move;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float len = Vec3::Magnitude(remaining);
            if (len < 1e-6f) break;
            const Vector3 dir = remaining / len;
            // Looks ahead by the skin as well, so a surface just past the end of the motion still
            // keeps its gap.
            const SweepHit h = Sweep(pos, dir * (len + skin));
            if (!h.hit) {
                pos += remaining;
                break;
            }
            const float reach = h.fraction * (len + skin);
            // Steps back from the contact by the skin: for a length of 0.1, a skin of 0.01 and a
            // fraction of 0.5, reach is 0.055 and travel 0.045. The clamp keeps a contact already
            // inside the skin from moving the capsule backwards.
            const float travel = Mathf::Clamp(reach - skin, 0.0f, len);
            pos += dir * travel;
            // Passes the centre at the moment of touching, not the shortened stop, so that the
            // contact's height is judged against the right pose.
            Record(a, h, pos + dir * (reach - travel), dir, travel, report);
            // The small slack keeps a slope exactly at the limit walkable despite rounding.
            const bool walkable = h.normal.y >= _cosLimit - 1e-4f;
            if (phase == Phase::Down && walkable) a.landedWalkable = true;
            // Ending here keeps a ceiling from turning a jump sideways and gravity from creeping
            // the capsule down a walkable slope.
            if (phase == Phase::Up || (phase == Phase::Down && walkable)) break;
            // The contact lay only within the skin margin, so the whole motion is already spent.
            if (travel >= len - 1e-6f) break;
            Vector3 n = h.normal;
            if (phase == Phase::Side && !walkable) {
                // Too steep to climb: treat it as an upright wall.
                n.y = 0.0f;
                n = Vec3::Normalized(n);
                // A normal with no horizontal part gives no wall to slide along, so the sideways
                // motion ends.
                if (Vec3::SqrMagnitude(n) < 0.5f) break;
            }
            remaining -= dir * travel;
            // Removes the part pointing into the surface. A remainder of (1, 0, 0) against the
            // normal (-0.6, 0, 0.8) becomes (0.64, 0, 0.48).
            remaining -= n * Vec3::Dot(remaining, n);
            // In a corner the deflected motion can turn against the requested one; stopping
            // prevents bouncing between the two walls.
            if (Vec3::Dot(remaining, move) <= 0.0f) break;
        }
        return pos;
    }

    WorldImpl& _world;
    CharacterController& _cc;
    BodyRecord& _rec;
    // Must stay declared before _shape: members are built in declaration order, and the shape is
    // made from these two.
    float _radius, _height;
    btCapsuleShape _shape;
    float _cosLimit;
    bool _startedClear = false;
};

float Horizontal(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

// A speed measured before the controller was disabled must not show up after it is enabled again.
void CharacterController::OnEnable() {
    Collider::OnEnable();
    _velocity = Vec3::Zero;
}

// Refused values leave the old height in place. Zero is accepted because ScaledHeight never goes
// below the two caps.
void CharacterController::SetHeight(float h) {
    if (!std::isfinite(h) || h < 0.0f)
        return Log::Failed("CharacterController: refused height {0} on '{1}'", h, Name());
    _height = h;
    ShapeChanged();
}

void CharacterController::SetRadius(float r) {
    if (!std::isfinite(r) || r <= 0.0f)
        return Log::Failed("CharacterController: refused radius {0} on '{1}'", r, Name());
    _radius = r;
    ShapeChanged();
}

void CharacterController::SetCenter(const Vector3& c) {
    if (!FiniteAll(c)) return Log::Failed("CharacterController: refused a non-finite center on '{0}'", Name());
    _center = c;
    ShapeChanged();
}

void CharacterController::SetSkinWidth(float w) {
    if (!std::isfinite(w) || w < 0.0f)
        return Log::Failed("CharacterController: refused skin width {0} on '{1}'", w, Name());
    // Read afresh by each Move and no part of the collision shape, so ShapeChanged is not needed;
    // the same goes for the step offset, slope limit and minimum distance.
    _skinWidth = w;
}

void CharacterController::SetStepOffset(float s) {
    if (!std::isfinite(s) || s < 0.0f)
        return Log::Failed("CharacterController: refused step offset {0} on '{1}'", s, Name());
    _stepOffset = s;
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (!std::isfinite(degrees))
        return Log::Failed("CharacterController: refused a non-finite slope limit on '{0}'", Name());
    // Stores up to 180, though Mover clamps to 90 before taking the cosine.
    _slopeLimit = Mathf::Clamp(degrees, 0.0f, 180.0f);
}

void CharacterController::SetMinMoveDistance(float d) {
    if (!std::isfinite(d) || d < 0.0f)
        return Log::Failed("CharacterController: refused min move distance {0} on '{1}'", d, Name());
    _minMoveDistance = d;
}

Vector3 CharacterController::WorldCenter() const { return GetTransform()->TransformPoint(_center); }

// A capsule's cross-section is round, so the larger horizontal scale wins: radius 0.5 at scale (1,
// 2, 3) gives 1.5. Mirrored scales count by size.
float CharacterController::ScaledRadius() const {
    const Vector3 s = glm::abs(GetTransform()->LossyScale());
    return _radius * std::max(s.x, s.z);
}

float CharacterController::ScaledHeight() const {
    const Vector3 s = glm::abs(GetTransform()->LossyScale());
    // Never shorter than a sphere: a scaled height of 0.6 with a radius of 0.5 becomes 1.
    return std::max(_height * s.y, 2.0f * ScaledRadius());
}

// Frees the capsule from overlaps, tries the plain path and perhaps a stepped one, applies the
// better, then reports its hits. Returns the collision flags of the path taken, or 0 when the call
// is refused.
uint32_t CharacterController::Move(const Vector3& motion) {
    if (!FiniteAll(motion))
        return Log::Fail(0, "CharacterController.Move: refused a non-finite motion on '{0}'", Name());
    if (!IsActiveAndEnabled() || !InWorld())
        return Log::Fail(0, "CharacterController.Move called on the inactive controller '{0}'", Name());
    // Too small a motion is not carried out, so the flags and the grounded state of the last real
    // move still stand.
    if (Vec3::Magnitude(motion) < _minMoveDistance) {
        _velocity = Vec3::Zero;
        return _flags;
    }
    WorldImpl& world = WorldImpl::Of(*this);
    world.Sync();
    BodyRecord* rec = WorldImpl::BodyOf(*this);
    if (!rec || !rec->object) return 0;

    Mover mover(world, *this, *rec);
    const Vector3 start = WorldCenter();
    // Both attempts begin from this freed position, and their progress is measured from it, so a
    // push-out never counts as walking.
    const Vector3 from = mover.Depenetrate(start);
    Attempt best = mover.Run(from, motion, 0.0f);
    const Vector3 side(motion.x, 0.0f, motion.z);
    // Reaching less than 99 percent of this distance counts as blocked. The _grounded flag tested
    // with it still comes from the previous move.
    const float wanted = Horizontal(side);
    // Blocked sideways while on the ground: try again lifted by the step offset.
    if (_stepOffset > 0.0f && wanted > 1e-5f && _grounded &&
        Horizontal(best.position - from) < wanted * 0.99f) {
        Attempt stepped = mover.Run(from, motion, _stepOffset);
        // Net climb without the jump part. The step wins only if it lands on walkable ground,
        // climbs no more than the offset plus a millimetre, and gets measurably farther; otherwise
        // the plain path stays.
        const float rise = stepped.position.y - from.y - std::max(motion.y, 0.0f);
        if (stepped.landedWalkable && rise <= _stepOffset + 1e-3f &&
            Horizontal(stepped.position - from) > Horizontal(best.position - from) + 1e-4f)
            best = std::move(stepped);
    }

    // Measured from before the push-out, so position and velocity both include it.
    const Vector3 moved = best.position - start;
    Transform* t = GetTransform();
    const uint64_t before = Transform::GlobalChangeCount();
    // Applies the difference, since best.position is the capsule's centre and not the transform's
    // origin.
    t->SetPosition(t->Position() + moved);
    const uint64_t placedBefore = rec->placedAt;
    world.PlaceController(*rec);
    // Sweeps from a clear start stop short of what they meet, so the capsule ends clear of
    // every static body too (unless placing it rebuilt the capsule).
    rec->clearAfterMove = mover.StartedClear() && rec->placedAt == placedBefore;
    // Read back from the transform and not taken from best.position, because Depenetrate compares
    // for exact equality and rounding could make the two differ.
    rec->clearCenter = WorldCenter();
    rec->clearAt = world.Placements();
    // Our own move is pushed already; children would need the full scan.
    if (GetGameObject()->Children().empty()) world.MarkSynced(before);
    _flags = best.flags;
    _grounded = (best.flags & CollisionBelow) != 0;
    // With no time passing the velocity is zero, which also avoids dividing by zero.
    _velocity = Time::deltaTime > 0.0f ? moved / Time::deltaTime : Vec3::Zero;

    GameObject* owner = GetGameObject();
    const ObjectId ownerId = owner->Id();
    // Runs after flags, grounded state and velocity are stored, so handlers see the finished move.
    for (const ControllerColliderHit& hit : best.hits) {
        // Goes by index and reads the size again each round, because a handler may change the
        // component list.
        for (size_t i = 0; i < owner->Components().size(); ++i) {
            Component* c = owner->Components()[i].get();
            if (c == static_cast<Component*>(t)) continue;
            c->OnControllerColliderHit(hit);
            if (!Object::Find(ownerId)) return _flags;
        }
    }
    return _flags;
}

// Takes a speed in units per second and supplies gravity itself; speed.y is ignored.
bool CharacterController::SimpleMove(const Vector3& speed) {
    if (!FiniteAll(speed))
        return Log::Fail(_grounded, "CharacterController.SimpleMove: refused a non-finite speed on '{0}'", Name());
    const float dt = Time::deltaTime;
    const float g = GetScene().System<PhysicsWorld>().Gravity().y;
    // On the ground the fall restarts at one frame's gravity, enough to keep pressing on the floor
    // without building up. With gravity -9.81 and a dt of 0.02 that is about -0.196, and the next
    // airborne frame makes it about -0.392.
    _fallSpeed = _grounded ? g * dt : _fallSpeed + g * dt;
    Move(Vector3(speed.x, _fallSpeed, speed.z) * dt);
    return _grounded;
}

}  // namespace engine

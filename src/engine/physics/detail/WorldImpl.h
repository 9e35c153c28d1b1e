#pragma once
// Internal to the physics module: the Bullet world and the records that tie
// components to Bullet objects. Only the module's .cpp files include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics.h"

namespace engine::physics_detail {

/// A Bullet object's role.
enum class BodyKind : uint8_t {
    Static,      ///< one solid collider without a rigid body
    Rigid,       ///< a Rigidbody with the solid colliders of its object and children
    Trigger,     ///< one trigger collider (attached to a rigid body or not)
    Controller,  ///< one CharacterController capsule
};

struct JointRecord;

/// A Vehicle's Bullet side: its raycast vehicle, built on the chassis body it names.
struct VehicleState {
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    btRigidBody* chassis = nullptr;  // the body the vehicle was built on (nullptr: not built)
    Vector3 centerOfMass{0};         // the chassis' centre of mass when it was built
    WorldImpl* world = nullptr;      // where the vehicle is registered
};

struct ChildShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;  // kept alive for triangle-mesh shapes
};

/// Placement of a member collider relative to the body, to notice changes.
struct MemberPlacement {
    Transform* transform = nullptr;  // the member's transform (lives as long as the member)
    uint32_t stamp = 0;
    Vector3 localPosition{0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 scale{1};
};

struct BodyRecord {
    BodyKind kind = BodyKind::Static;
    Ref<Rigidbody> rigidbody;          // Rigid: the body; Trigger: its attached body, if any
    Rigidbody* rigidbodyPtr = nullptr;  // Rigid only; valid while the record lives
    std::vector<Collider*> members;     // Rigid: solid colliders; others: exactly one
    std::vector<MemberPlacement> placements;  // one per member
    std::vector<Collider*> childColliders;    // compound child index -> collider (nullptr once gone)
    std::vector<ChildShape> shapes;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;  // what the object uses: the compound, or its only child
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Rigid
    Transform* transform = nullptr;  // the owner's transform
    GameObject* owner = nullptr;
    uint32_t stamp = 0;
    int layer = 0;
    bool dirty = true;     // shapes need rebuilding
    bool inWorld = false;
    bool kinematic = false;
    Vector3 centerOfMass{0};  // Rigid: in the body's local frame (rotation only)
    Vector3 preStepVelocity{0};
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition{0};
    Quaternion moveRotation{1, 0, 0, 0};
    std::vector<JointRecord*> joints;
    Vector3 controllerShape{0};  // Controller: scaled radius, height of the built capsule
    uint64_t placedAt = 0;       // the world's placement count when Bullet last took it in or moved it (Static)
    // Controller: its last move started clear of everything solid; where it ended, and the
    // placement count then. Static bodies not placed since cannot be overlapping it there.
    bool clearAfterMove = false;
    Vector3 clearCenter{0};
    uint64_t clearAt = 0;
    btRigidBody* Body() const { return static_cast<btRigidBody*>(object.get()); }
    /// No shape was built (no enabled solid collider): nothing can touch it or be hit on it.
    bool Hollow() const { return childColliders.empty(); }
    /// A kinematic body with no shape (a ragdoll bone while its colliders are off): Bullet
    /// neither simulates it nor keeps its box in the tree up to date.
    bool Idle() const { return kind == BodyKind::Rigid && kinematic && Hollow(); }
    bool poseStale = false;  // Idle with idle joint partners only: Bullet's pose is left behind the transform's
};

struct JointRecord {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
};

/// A touching pair of colliders, keyed by their instance ids (lower first).
struct PairState {
    ObjectId a, b;
    bool trigger = false;
    bool entered = false;  // Enter was delivered (so an Exit is owed)
};

class WorldImpl final : public Transform::Watcher {
public:
    WorldImpl();
    ~WorldImpl();

    static WorldImpl& Of(const Component& c);
    static WorldImpl* Find(const Component& c);

    // ---- Registration (from component hooks) ------------------------------------------------
    void AddCollider(Collider& c);
    /// Takes the collider out; with notify, owed exit messages are delivered.
    void RemoveCollider(Collider& c, bool notify);
    void ColliderShapeChanged(Collider& c);
    void ColliderTriggerChanged(Collider& c);
    void ColliderMaterialChanged(Collider& c);
    void ColliderDestroyed(Collider& c);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    /// Mass, gravity, damping, constraints, detection mode changed.
    void RigidbodySettingsChanged(Rigidbody& rb);
    void RigidbodyKinematicChanged(Rigidbody& rb);
    void RigidbodyCenterOfMassChanged(Rigidbody& rb);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void AddVehicle(Vehicle& v);
    void RemoveVehicle(Vehicle& v);

    // ---- Stepping -------------------------------------------------------------------------------
    /// Pushes moved transforms to Bullet (skipped when no transform changed since).
    void Sync();
    /// Notes that the only transform change since the last sync was already pushed.
    void MarkSynced(uint64_t before);
    /// A watched transform (a body's, or a member collider's) may have moved: queued for the next sync.
    void TransformMoved(Transform& t) override;
    void Step(float dt);
    int64_t StepCount() const { return _steps; }
    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& g);

    // ---- Pair rules -----------------------------------------------------------------------------
    bool NeedPair(const BodyRecord& a, const BodyRecord& b) const;
    /// This world's layer collision matrix (symmetric; layers already checked to be 0..31).
    /// A change reaches existing bodies at the next sync.
    void SetLayersIgnored(int a, int b, bool ignore);
    bool LayersIgnored(int a, int b) const { return (_layerIgnore[a] >> b) & 1u; }
    /// Whether queries with QueryTriggerInteraction::UseGlobal see triggers.
    bool queriesHitTriggers = true;
    /// UseGlobal turned into this world's choice.
    QueryTriggerInteraction ResolveTriggers(QueryTriggerInteraction qti) const {
        if (qti != QueryTriggerInteraction::UseGlobal) return qti;
        return queriesHitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
    }
    void SetIgnore(Collider& a, Collider& b, bool ignore);
    bool Ignored(const Collider& a, const Collider& b) const;
    /// The collider a contact or query hit on `object` (compound child `childIndex`) belongs to.
    static Collider* Resolve(const btCollisionObject* object, int childIndex);
    /// A rigid body's velocity before the current step (for collision enter).
    static Vector3 PreStepVelocity(const Rigidbody& rb);
    static BodyRecord* BodyOf(const Collider& c) { return c._body; }
    static BodyRecord* RecordOf(const btCollisionObject* object) {
        return object ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
    }

    // ---- Queries (Queries.cpp) --------------------------------------------------------------------
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                 QueryTriggerInteraction qti, std::vector<RaycastHit>& out, bool all);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, int mask,
                    QueryTriggerInteraction qti, std::vector<RaycastHit>& out, bool all);
    std::vector<Collider*> OverlapSphere(const Vector3& p, float radius, int mask, QueryTriggerInteraction qti);

    btDiscreteDynamicsWorld& World() { return *_world; }
    /// Counts Bullet taking in a body (added, re-added after a layer or filter change, rebuilt)
    /// or a static body moving; each such body keeps the count as its placedAt.
    uint64_t Placements() const { return _placements; }
    /// Puts a moved controller capsule where its transform says.
    void PlaceController(BodyRecord& r);

private:
    friend class ContactProcessor;
    BodyRecord* NewRecord(BodyKind kind, Transform* owner);
    void DestroyRecord(BodyRecord* r);
    void Rebuild(BodyRecord& r);
    void ApplySettings(BodyRecord& r);
    void AddToWorld(BodyRecord& r);
    void RemoveFromWorld(BodyRecord& r);
    void Refresh(BodyRecord& r);
    void SyncRecord(BodyRecord& r);
    /// Idle, and every joint on it joins another idle body (or the world): nothing in Bullet
    /// reads its pose, so moves are not pushed until that changes.
    bool Inert(const BodyRecord& r) const;
    /// Catches up a pose left behind while inert (at rest: no velocity from the jump).
    void FreshenPose(BodyRecord& r);
    void Attach(Collider& c);
    void Detach(Collider& c);
    void DropJoints(BodyRecord& r);
    void BuildJoint(JointRecord& j);
    void DestroyConstraint(JointRecord& j);
    void ProcessContacts();
    /// Builds, rebuilds or drops each vehicle's Bullet side for its body, and feeds its input.
    void PrepareVehicles();
    /// Drops the Bullet side of every vehicle built on `body` (it leaves the world).
    void DetachVehicles(const btRigidBody* body);
    void DropVehicle(VehicleState& s);
    void DeliverExits(const std::vector<PairState>& exits);
    /// Watches exactly the transforms the records use (after records or members changed).
    void RebuildWatches();
    /// Forgets every watch, clearing the watchers of transforms still alive.
    void DropWatches();
    /// The body records whose transforms moved since the last sync, then the queue emptied.
    void SyncMoved();

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    std::vector<std::unique_ptr<BodyRecord>> _records;  // creation order (determinism)
    std::vector<std::unique_ptr<JointRecord>> _jointRecords;
    std::map<uint64_t, PairState> _pairs;
    std::vector<Vehicle*> _vehicles;  // registered (enabled) vehicles
    std::vector<Ref<Collider>> _reattach;  // colliders whose owning body changed (reparented)
    std::set<uint64_t> _ignored;  // collider pairs by instance id
    std::set<std::pair<uint64_t, uint64_t>> _ignoredIds;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    uint32_t _layerIgnore[32] = {};  // bit b of [a]: layers a and b do not collide
    bool _layersChanged = false;
    int64_t _steps = 0;
    uint64_t _placements = 0;
    bool _anyDirty = false;
    uint64_t _syncedChanges = ~uint64_t(0);
    float _lastDt = 0.02f;

    // Moved transforms: each watched transform is, after every sync, either up to date
    // (so its next change is told) or queued here. A query or a controller's move
    // syncs only what moved; a step, a layer change or a changed record set scans all.
    struct Watch {
        ObjectId id;
        std::vector<BodyRecord*> records;
        bool queued = false;
    };
    std::unordered_map<Transform*, Watch> _watches;
    std::vector<Transform*> _moved;
    bool _watchesStale = true;  // records, members or placements changed since the watches were made
};

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline uint64_t PairKey(const Object& a, const Object& b) {
    uint64_t x = a.InstanceId(), y = b.InstanceId();
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

/// Builds the Bullet shape of a box, sphere, capsule or mesh collider at a world
/// scale; `offset` receives the shape's placement in the collider's local frame
/// (rotation only, scaled). Returns false (and logs) for a degenerate shape.
bool BuildShape(const Collider& c, const Vector3& scale, bool forceConvex, ChildShape& out, Vector3& offset);
/// Volume of a built collider shape (for the centre of mass), m³.
float ShapeVolume(const Collider& c, const Vector3& scale);
/// True when a collider passes a query's layer mask and trigger choice.
bool PassesQuery(const Collider& c, int mask, QueryTriggerInteraction qti);  // qti already resolved
bool FiniteAll(const Vector3& v);

// ---- Small helpers shared by the module's files -------------------------------------------

inline bool Near(const Vector3& a, const Vector3& b) { return Vec3::SqrMagnitude(a - b) < 1e-8f; }
inline bool Near(const Quaternion& a, const Quaternion& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f; }

/// The nearest Rigidbody on the collider's object or its parents (active objects only).
inline Rigidbody* FindAttached(const Collider& c) {
    for (GameObject* o = c.GetGameObject(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>())
            if (rb->GetGameObject()->ActiveInHierarchy()) return rb;
    return nullptr;
}

inline btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace engine::physics_detail

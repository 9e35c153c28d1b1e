/*
 * Checks and stores collider settings, then passes changes on to the physics world. A setter
 * refuses bad input with a log line and leaves the old value in place; otherwise it writes the
 * field first and notifies the world second, so the world reads the new value from the collider.
 * Shape setters do this through ShapeChanged, while trigger and material changes have their own
 * calls. With no `_body` the value is just stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
using physics_detail::FiniteAll;
using physics_detail::WorldImpl;

namespace {
// The finite test is needed besides the comparison: infinity is greater than zero and would
// otherwise pass.
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }
}  // namespace

void Collider::OnEnable() { WorldImpl::Of(*this).AddCollider(*this); }

// Find may return null, and then there is no world to leave.
void Collider::OnDisable() {
    if (auto* w = WorldImpl::Find(*this)) w->RemoveCollider(*this, true);
}

void Collider::OnDestroy() {
    if (auto* w = WorldImpl::Find(*this)) w->ColliderDestroyed(*this);
}

void Collider::ShapeChanged() {
    if (_body) WorldImpl::Of(*this).ColliderShapeChanged(*this);
}

// An unchanged flag returns early, so the world isn't notified for nothing.
void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_body) WorldImpl::Of(*this).ColliderTriggerChanged(*this);
}

// In the world this is the body recorded in `_attached`. Outside it, the search climbs from the
// collider's own object through its parents, and the nearest Rigidbody wins.
Rigidbody* Collider::AttachedRigidbody() const {
    if (_body) return _attached.Get();
    for (GameObject* o = GetGameObject(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::SetMaterial(const PhysicMaterial& m) {
    // One non-finite value refuses the whole material. Out-of-range finite values are clamped
    // instead: friction 3 becomes 2, bounciness -0.2 becomes 0.
    if (!std::isfinite(m.dynamicFriction) || !std::isfinite(m.staticFriction) || !std::isfinite(m.bounciness))
        return Log::Failed("Collider: refused a non-finite material on '{0}'", Name());
    _material = {Mathf::Clamp(m.dynamicFriction, 0.0f, 2.0f), Mathf::Clamp(m.staticFriction, 0.0f, 2.0f),
                 Mathf::Clamp01(m.bounciness)};
    if (_body) WorldImpl::Of(*this).ColliderMaterialChanged(*this);
}

// ---- Box ----------------------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vector3& c) {
    if (!FiniteAll(c)) return Log::Failed("BoxCollider: refused a non-finite center on '{0}'", Name());
    _center = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    if (!Positive(s.x) || !Positive(s.y) || !Positive(s.z))
        return Log::Failed("BoxCollider: refused size ({0}, {1}, {2}) on '{3}'", s.x, s.y, s.z, Name());
    _size = s;
    ShapeChanged();
}

// ---- Sphere ----------------------------------------------------------------------------------------

void SphereCollider::SetCenter(const Vector3& c) {
    if (!FiniteAll(c)) return Log::Failed("SphereCollider: refused a non-finite center on '{0}'", Name());
    _center = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (!Positive(r)) return Log::Failed("SphereCollider: refused radius {0} on '{1}'", r, Name());
    _radius = r;
    ShapeChanged();
}

// ---- Capsule ----------------------------------------------------------------------------------------

void CapsuleCollider::SetCenter(const Vector3& c) {
    if (!FiniteAll(c)) return Log::Failed("CapsuleCollider: refused a non-finite center on '{0}'", Name());
    _center = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (!Positive(r)) return Log::Failed("CapsuleCollider: refused radius {0} on '{1}'", r, Name());
    _radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    // Zero is allowed here, unlike for the radius. Height isn't compared with the radius, so the
    // two can be set in either order.
    if (!std::isfinite(h) || h < 0.0f) return Log::Failed("CapsuleCollider: refused height {0} on '{1}'", h, Name());
    _height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2)
        return Log::Failed("CapsuleCollider: refused direction {0} on '{1}' (0, 1 or 2)", axis, Name());
    _direction = axis;
    ShapeChanged();
}

// ---- Mesh ----------------------------------------------------------------------------------------------

void MeshCollider::SetMesh(const MeshData& mesh) {
    bool finite = true;
    for (const Vector3& p : mesh.positions) finite = finite && FiniteAll(p);
    // An empty mesh passes the finite scan, so the triangle count has to catch it.
    if (!mesh.IsValid() || mesh.TriangleCount() == 0 || !finite)
        return Log::Failed("MeshCollider: refused an empty or invalid mesh on '{0}'", Name());
    // A new copy replaces the old one rather than editing it, so a pointer taken earlier from
    // Mesh() must not be kept across this call.
    _mesh = std::make_shared<const MeshData>(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    ShapeChanged();
}

}  // namespace engine

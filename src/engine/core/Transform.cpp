/*
 * Stores each object's local placement and works out the world placement from it when it is read.
 * Local setters drop unchanged values, store the rest and call MarkDirty, which counts the change
 * and marks the subtree stale; world getters go through UpdateWorld, which brings the parent up to
 * date before using it. World setters convert their argument into the parent's space and then use
 * the local setters. Parent and child links live in GameObject and the Scene's root list, which
 * SetParent and the sibling methods edit directly.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Runs after a local value has been stored, so that a watcher reading the placement from its
// callback gets the new one. Both counters move even when the transform is already dirty.
void Transform::MarkDirty() {
    ++_ownChanges;
    ++s_globalChanges;
    // Taken before InvalidateWorld, which sets the flag. An already dirty transform makes that
    // call return early without telling the watcher, so this remembers that the call below is
    // still owed.
    const bool wasDirty = _dirty;
    InvalidateWorld();
    if (wasDirty && _watcher) _watcher->TransformMoved(*this);  // else InvalidateWorld told it
}

void Transform::InvalidateWorld() {
    // Invariant: a dirty transform has only dirty descendants (a world placement is
    // computed from its parent's, which cleans the parent first), so the walk stops
    // at the first dirty one. Moving a rig several times a frame costs little.
    if (_dirty) return;
    // Set before the watcher is told and before the children are visited: a watcher that reads
    // Position() here triggers a fresh computation instead of getting the old cache.
    _dirty = true;
    if (_watcher) _watcher->TransformMoved(*this);
    for (GameObject* c : GetGameObject()->Children()) c->GetTransform()->InvalidateWorld();
}

uint32_t Transform::ChangeStamp() const {
    // Own changes plus every ancestor's: it moves whenever the world placement may
    // have. Any such change dirties this transform, so a clean one keeps the count
    // it had when its world placement was last worked out.
    if (!_dirty) return _stampWhenClean;
    const Transform* p = Parent();
    return _ownChanges + (p ? p->ChangeStamp() : 0u);
}

// Refreshes the cached matrix, rotation and stamp together. Asking the parent for its matrix
// refreshes the parent first, so the recursion climbs until it meets a clean ancestor or the root.
void Transform::UpdateWorld() const {
    if (!_dirty) return;
    const Matrix4x4 local = TRS(_localPosition, _localRotation, _localScale);
    if (Transform* p = Parent()) {
        _localToWorld = p->LocalToWorldMatrix() * local;
        // Rotation is carried separately from the matrix, so scale never has to be separated out
        // of it. Normalizing keeps rounding errors from growing down a deep chain.
        _worldRotation = glm::normalize(p->Rotation() * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    // Must come before the flag is cleared: on a clean transform ChangeStamp returns the stored
    // stamp, which would be the old one.
    _stampWhenClean = ChangeStamp();
    _dirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    if (!Vec3::IsFinite(p)) return Log::Failed("Transform: refused a non-finite position on {0}", Name());
    if (p == _localPosition) return;
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        return Log::Failed("Transform: refused a non-finite rotation on {0}", Name());
    const float len = glm::length(q);
    // A quaternion too short to have a direction becomes the identity; others are scaled to unit
    // length, so (2, 0, 0, 0) is stored as (1, 0, 0, 0). The comparison below therefore sees
    // normalized values.
    const Quaternion n = len > 1e-6f ? q / len : Quat::Identity;
    if (n == _localRotation) return;
    _localRotation = n;
    MarkDirty();
}
Vector3 Transform::LocalEulerAngles() const { return Quat::EulerAngles(_localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Quat::Euler(d)); }
void Transform::SetLocalScale(const Vector3& s) {
    if (!Vec3::IsFinite(s)) return Log::Failed("Transform: refused a non-finite scale on {0}", Name());
    if (s == _localScale) return;
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetLocalPosition(p);
    SetLocalRotation(q);
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return Vector3(_localToWorld[3]);
}
// Children inherit the parent's full matrix, so the world point goes through its inverse. With a
// parent at (10, 0, 0), unrotated and unscaled, world (12, 0, 0) is stored as local (2, 0, 0).
void Transform::SetPosition(const Vector3& p) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}
Quaternion Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}
void Transform::SetRotation(const Quaternion& q) {
    Transform* parent = Parent();
    // Solves world = parent * local for the local rotation; the order of the product matters.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}
Vector3 Transform::EulerAngles() const { return Quat::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quat::Euler(d)); }
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}
Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    // Multiplies scales axis by axis and ignores the rotations between levels: a parent of (2, 2,
    // 2) and a child of (0.5, 1, 1) give (1, 2, 2).
    for (Transform* p = Parent(); p; p = p->Parent()) s *= p->_localScale;
    return s;
}
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}
Matrix4x4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

void Transform::SetForward(const Vector3& forward) { SetRotation(Quat::LookRotation(forward, Vec3::Up)); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& local) const { return Rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(Rotation()) * world;
}
Vector3 Transform::TransformVector(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 0.0f));
}

void Transform::Translate(const Vector3& delta, Space space) {
    // A Self delta is turned by the rotation but not scaled, so its length stays in world units
    // even on a scaled object.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& euler, Space space) {
    const Quaternion q = Quat::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(_localRotation * q);
    else SetRotation(q * Rotation());
}
void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    const Quaternion q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(_localRotation * q);
    else SetRotation(q * Rotation());
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    const Vector3 d = worldPoint - Position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // left as it is.
    if (Vec3::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, up));
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Quat::AngleAxis(degrees, axis);
    // Swings the offset from the pivot, then turns the object by the same amount. Half a turn
    // about Y around the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject()->Parent();
    return p ? p->GetTransform() : nullptr;
}
Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* self = GetGameObject();
    GameObject* newParent = parent ? parent->GetGameObject() : nullptr;
    // With the parent unchanged nothing happens, whatever worldPositionStays says, and the sibling
    // order is kept.
    if (newParent == self->_parent) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would make the upward walks, such as Root(), endless.
    for (GameObject* a = newParent; a; a = a->_parent)
        if (a == self) return Log::Failed("Transform: {0} cannot become a child of its own descendant", Name());
    // World values and the stamp are read while the old parent is still linked, since they are
    // computed through it.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    const uint32_t stampBefore = ChangeStamp();

    Scene& scene = GetScene();
    auto& oldList = self->_parent ? self->_parent->_children : scene.RootsForEdit();
    std::erase(oldList, self);
    self->_parent = newParent;
    auto& newList = newParent ? newParent->_children : scene.RootsForEdit();
    // The object becomes the last sibling in its new list.
    newList.push_back(self);

    if (worldPositionStays) {
        Vector3 parentScale = newParent ? parent->LossyScale() : Vec3::One;
        // The fields are written directly rather than through the setters, so the whole move
        // counts as one change, made by MarkDirty below.
        _localPosition = newParent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = newParent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRot) : worldRot;
        // A world scale of 3 under a parent scale of 2 becomes 1.5; an axis the parent flattens to
        // zero gets 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i) _localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
    }
    // New ancestors bring other counts: keep this subtree's stamps moving forward.
    const uint32_t ancestors = newParent ? parent->ChangeStamp() : 0u;
    // With a stamp of 10 before, 3 own changes and 2 from the new ancestors, own changes become 8;
    // MarkDirty makes that 9, and the new stamp is 11.
    if (ancestors + _ownChanges <= stampBefore) _ownChanges = stampBefore - ancestors;
    MarkDirty();
    self->UpdateActiveInHierarchy(newParent ? newParent->ActiveInHierarchy() : true);
}

int Transform::ChildCount() const { return int(GetGameObject()->Children().size()); }
Transform* Transform::GetChild(int index) const {
    const auto& c = GetGameObject()->Children();
    if (index < 0 || index >= int(c.size())) return nullptr;
    return c[size_t(index)]->GetTransform();
}
int Transform::GetSiblingIndex() const {
    GameObject* self = GetGameObject();
    const auto& list = self->_parent ? self->_parent->_children : GetScene().Roots();
    auto it = std::find(list.begin(), list.end(), self);
    return it == list.end() ? 0 : int(it - list.begin());
}
void Transform::SetSiblingIndex(int index) {
    GameObject* self = GetGameObject();
    auto& list = self->_parent ? self->_parent->_children : GetScene().RootsForEdit();
    std::erase(list, self);
    // Clamped after the object is taken out, so the index is its final place: in a list of three,
    // 5 becomes 2, the last place.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, self);
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Goes down one level per name and takes the first child that matches, without trying a later
// sibling of the same name if the rest of the path fails. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* c : t->GetGameObject()->Children())
            if (c->Name() == name) { next = c->GetTransform(); break; }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}
// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == ancestor) return true;
    return false;
}
void Transform::DetachChildren() {
    // Works on a copy, because SetParent removes each child from the list being walked.
    auto children = GetGameObject()->Children();
    for (GameObject* c : children) c->GetTransform()->SetParent(nullptr, true);
}

}  // namespace engine

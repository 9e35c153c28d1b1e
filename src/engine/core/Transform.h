#pragma once
/// Placement of a GameObject: local position, rotation and scale relative to the
/// parent, and the world placement derived from them (cached, recomputed when
/// this transform or an ancestor changes). Every GameObject has exactly one.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
public:
    // ---- Local placement --------------------------------------------------------------
    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    /// Local Euler degrees (applied Z, X, Y).
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // ---- World placement ----------------------------------------------------------------
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// World scale, ignoring skew.
    Vector3 LossyScale() const;
    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;

    Vector3 Forward() const { return Rotation() * Vec3::Forward; }
    Vector3 Right() const { return Rotation() * Vec3::Right; }
    Vector3 Up() const { return Rotation() * Vec3::Up; }
    /// Turns the transform so +Z points along `forward` (world).
    void SetForward(const Vector3& forward);

    // ---- Conversions ---------------------------------------------------------------------
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    /// Rotation only (no scale).
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    /// Rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& local) const;

    // ---- Motion helpers -----------------------------------------------------------------
    enum class Space { Self, World };
    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vec3::Up);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

    // ---- Hierarchy --------------------------------------------------------------------------
    Transform* Parent() const;
    Transform* Root() const;
    /// Reparents (nullptr: to the root). With worldPositionStays the world
    /// placement is kept; otherwise the local values are kept. Refuses (logs)
    /// to make an object its own ancestor.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    /// Finds a descendant by a "/"-separated path of child names; nullptr if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();

    /// Counts changes of this transform's world placement (its own or an
    /// ancestor's). Other modules compare it to notice moves cheaply.
    /// Cost: nothing once the world placement is up to date, else one step per dirty ancestor.
    uint32_t ChangeStamp() const;
    /// Counts world-placement changes of every transform in the process; when it
    /// has not moved, no transform has (modules use it to skip a scan).
    static uint64_t GlobalChangeCount() { return s_globalChanges; }

    /// Told when a watched transform's world placement may have changed: on each of
    /// its own changes, and when an ancestor's change first reaches it after its
    /// world placement was last worked out (reading it, e.g. Position(), re-arms
    /// that). Lets a module keep a list of what moved instead of scanning. One
    /// watcher a transform; the watcher clears itself before it goes away.
    class Watcher {
    public:
        virtual void TransformMoved(Transform& t) = 0;

    protected:
        ~Watcher() = default;
    };
    void SetWatcher(Watcher* w) { _watcher = w; }
    Watcher* GetWatcher() const { return _watcher; }

private:
    void MarkDirty();
    void InvalidateWorld();
    void UpdateWorld() const;

    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};
    mutable Matrix4x4 _localToWorld{1.0f};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable bool _dirty = true;
    uint32_t _ownChanges = 0;  // changes of this transform's own local placement
    mutable uint32_t _stampWhenClean = 0;
    Watcher* _watcher = nullptr;
    static inline uint64_t s_globalChanges = 0;
};

}  // namespace engine
